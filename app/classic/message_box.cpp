/*
 * Runs the application's modal boxes on QMessageBox, each holding its caller in a nested event
 * loop until it is answered, and maps the pressed button to the caller's own answer type.
 */
#include "app/classic/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "resources/strings.h"

namespace zeph {

void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    QString::fromUtf8(APPLICATION_TITLE), text, QMessageBox::Ok, parent);
    box.exec();
}

SaveAnswer AskSaveChanges(QWidget* parent, const QString& document_title) {
    QMessageBox box(
        QMessageBox::Warning, QString::fromUtf8(APPLICATION_TITLE),
        QCoreApplication::translate(STRING_TEXT_CONTEXT, SAVE_CHANGES_QUESTION).arg(document_title),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return SaveAnswer::Yes;
        case QMessageBox::No:
            return SaveAnswer::No;
        // Whatever is not an explicit Yes or No counts as Cancel, so dismissing the box never
        // reads as leave to discard the changes.
        default:
            return SaveAnswer::Cancel;
    }
}

}  // namespace zeph
