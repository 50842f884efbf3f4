// SPDX-FileCopyrightText: 2026 Grivo developers <grivo@example.org>
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <grivo/Dialogs.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using grivo::Dialogs;

Q_DECLARE_METATYPE(grivo::Dialogs::Buttons)
Q_DECLARE_METATYPE(grivo::Dialogs::Answer)

namespace {
/// Runs action on the modal dialog as soon as it is shown.
void onceModal(const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, qApp, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    const QList<QAbstractButton *> buttons = dialog->findChild<QDialogButtonBox *>()->buttons();
    for (QAbstractButton *button : buttons)
        texts.append(button->text());
    texts.sort();
    return texts;
}
} // namespace

// The real Qt dialogs speak Italian whatever language Qt runs in.
class tst_qtdialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageBoxButtonsAreItalian_data()
    {
        QTest::addColumn<Dialogs::Buttons>("buttons");
        QTest::addColumn<QStringList>("texts"); // sorted
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<Dialogs::Answer>("answer"); // of the default button, taken with Return
        QTest::newRow("OK") << Dialogs::Buttons::Ok << QStringList{"OK"} << 0 << Dialogs::Answer::Ok;
        QTest::newRow("OK, Annulla") << Dialogs::Buttons::OkCancel << QStringList{"Annulla", "OK"} << 1
                                     << Dialogs::Answer::Cancel;
        QTest::newRow("Sì, No") << Dialogs::Buttons::YesNo << QStringList{"&No", "&Sì"} << 0 << Dialogs::Answer::Yes;
        QTest::newRow("Sì, No, Annulla") << Dialogs::Buttons::YesNoCancel << QStringList{"&No", "&Sì", "Annulla"}
                                         << 1 << Dialogs::Answer::No;
        QTest::newRow("Riprova, Annulla") << Dialogs::Buttons::RetryCancel << QStringList{"&Riprova", "Annulla"}
                                          << 0 << Dialogs::Answer::Retry;
    }
    void messageBoxButtonsAreItalian()
    {
        QFETCH(Dialogs::Buttons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(int, defaultButton);
        QFETCH(Dialogs::Answer, answer);

        QStringList shown;
        onceModal([&shown](QWidget *box) {
            shown = buttonTexts(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        grivo::QtDialogs dialogs;
        const Dialogs::Answer given =
            dialogs.messageBox({QStringLiteral("Domanda"), QStringLiteral("Titolo"), buttons, Dialogs::Icon::Question,
                                defaultButton},
                               nullptr);
        QCOMPARE(shown, texts);
        QCOMPARE(given, answer);
    }

    void inputBoxIsItalianAndGivesTheText_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("result");
        QTest::newRow("OK") << true << QStringLiteral("A45");
        QTest::newRow("Annulla") << false << QString();
    }
    void inputBoxIsItalianAndGivesTheText()
    {
        QFETCH(bool, accept);
        QFETCH(QString, result);

        QStringList shown;
        QString title;
        onceModal([&](QWidget *box) {
            shown = buttonTexts(box);
            title = box->windowTitle();
            QLineEdit *edit = box->findChild<QLineEdit *>();
            QVERIFY(edit);
            QCOMPARE(edit->text(), QStringLiteral("A4"));
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_5);
            QTest::keyClick(box, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        grivo::QtDialogs dialogs;
        const QString text = dialogs.inputBox(QStringLiteral("Nome?"), QStringLiteral("Grivo"), QStringLiteral("A4"), nullptr);
        QCOMPARE(shown, (QStringList{"Annulla", "OK"}));
        QCOMPARE(title, QStringLiteral("Grivo"));
        QCOMPARE(text, result);
    }

    void fileDialogIsItalianAndGivesTheFile_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Apri") << true;
        QTest::newRow("Annulla") << false;
    }
    void fileDialogIsItalianAndGivesTheFile()
    {
        QFETCH(bool, accept);
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("mappa.jpg"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QStringList shown, labels;
        QString title;
        onceModal([&](QWidget *dialog) {
            shown = buttonTexts(dialog);
            title = dialog->windowTitle();
            const QList<QLabel *> children = dialog->findChildren<QLabel *>();
            for (const QLabel *label : children)
                labels.append(label->text());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(picture);
            QTest::keyClick(name, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        grivo::QtDialogs dialogs;
        const QString chosen = dialogs.openFile(QStringLiteral("Scegli l'immagine"),
                                                QStringLiteral("Immagini (*.jpg)"), folder.path(), nullptr);
        QCOMPARE(shown, (QStringList{"&Apri", "Annulla"}));
        QCOMPARE(title, QStringLiteral("Scegli l'immagine"));
        for (const QString &label : {QStringLiteral("Cerca in:"), QStringLiteral("Nome file:"), QStringLiteral("Tipo file:")})
            QVERIFY2(labels.contains(label), qPrintable(labels.join(QLatin1Char('|'))));
        QCOMPARE(chosen, accept ? picture : QString());
    }

    void colourChooserButtonsAreItalian()
    {
        QStringList shown;
        onceModal([&shown](QWidget *dialog) {
            shown = buttonTexts(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        grivo::QtDialogs dialogs;
        const std::optional<QColor> chosen = dialogs.chooseColor(Qt::red, QStringLiteral("Colore"), {}, nullptr);
        QCOMPARE(shown, (QStringList{"Annulla", "OK"}));
        QVERIFY(!chosen);
    }
};

QTEST_MAIN(tst_qtdialogs)
#include "tst_qtdialogs.moc"
