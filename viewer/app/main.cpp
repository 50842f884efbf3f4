#include "ucGrivo.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvena"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.0"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvena - Italia"));
    auto *map = new ucGrivo(&window); // owned by the window
    window.setCentralWidget(map);
    window.resize(map->size());
    window.show();
    return QApplication::exec();
}
