#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
# SPDX-License-Identifier: LGPL-2.1-or-later
# A throwaway PostgreSQL cluster for the tests, on a free loopback port with its socket in a
# temporary folder.
#   pgcluster.sh start STATE   writes STATE/address (a connection URI) and STATE/folder
#   pgcluster.sh stop STATE    stops the cluster and removes everything it made
# initdb refuses root: as root the cluster runs as the unprivileged user postgres.
set -euo pipefail
action=${1:?start or stop}
state=${2:?state folder}

run=()
if [ "$(id -u)" -eq 0 ]; then
  run=(runuser -u postgres --)
fi

stop() {
  [ -f "$state/folder" ] || return 0
  local folder bin
  folder=$(cat "$state/folder")
  bin=$(cat "$state/bin")
  "${run[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$folder" "$state"
}

case $action in
stop)
  stop
  ;;
start)
  stop # what a killed run left behind
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "PostgreSQL's initdb and pg_ctl are not installed (Debian package postgresql): run scripts/install-deps.sh" >&2
    exit 1
  fi
  if [ ${#run[@]} -gt 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "Running as root, but there is no user postgres to run the cluster as (Debian package postgresql)" >&2
    exit 1
  fi
  mkdir -p "$state"
  folder=$(mktemp -d /tmp/grivo-pg.XXXXXX)
  echo "$bin" >"$state/bin"
  echo "$folder" >"$state/folder"
  [ ${#run[@]} -eq 0 ] || chown postgres: "$folder"
  password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  "${run[@]}" sh -c "umask 077; printf '%s\n' '$password' > '$folder/password'"
  # Passwords are checked on the loopback address, as on a team's server.
  "${run[@]}" "$bin/initdb" -D "$folder/data" -U grivo --pwfile="$folder/password" --auth=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 >"$state/initdb.log" 2>&1 || { cat "$state/initdb.log" >&2; exit 1; }
  started=""
  for _ in $(seq 20); do
    port=$((20000 + RANDOM % 30000))
    if "${run[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
        -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c max_connections=60" start >/dev/null 2>&1; then
      started=$port
      break
    fi
  done
  if [ -z "$started" ]; then
    cat "$folder/server.log" >&2 || true
    echo "The PostgreSQL test cluster did not start" >&2
    exit 1
  fi
  umask 077
  echo "postgresql://grivo:$password@127.0.0.1:$started/postgres" >"$state/address"
  echo "PostgreSQL test cluster on 127.0.0.1:$started ($folder)"
  ;;
*)
  echo "usage: $0 start|stop STATE" >&2
  exit 2
  ;;
esac
