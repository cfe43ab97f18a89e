// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/history/forget_question.h"

#include "windows/boxes/message_boxes.h"
#include "windows/widgets/program_icon.h"
#include "windows/widgets/screen_centre.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ostrilo {
namespace {

// Qt sizes a message box only as it shows it, so it is centred then.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        centreOnScreen(this);
    }
};

} // namespace

bool confirmForget(QWidget* parent, const QString& question) {
    const QString text = question + QLatin1Char('\n') +
                         QCoreApplication::translate("History", "削除した回は元に戻せなくなります。");
    QuestionBox box(QMessageBox::Question, kAppTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
    // The question quotes names and dates; none of it is markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(programIcon());
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("History", "はい(&Y)"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("History", "いいえ(&N)"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    openCentredOnScreen(&box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace ostrilo
