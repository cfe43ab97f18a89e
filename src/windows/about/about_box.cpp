// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/about/about_box.h"

#include "windows/boxes/event_guard.h"
#include "windows/widgets/bevel.h"
#include "windows/widgets/layout.h"
#include "windows/widgets/plain_label.h"
#include "windows/widgets/program_font.h"
#include "windows/widgets/program_icon.h"
#include "windows/widgets/program_version.h"
#include "windows/widgets/screen_centre.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ostrilo {
namespace {

// Builds a small version box at fixed pixel positions and leaves one way out of it, its button.
// The constructor fills the box from top to bottom, the button last because its description is
// read back from the labels. The two event handlers then swallow Esc and close requests.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height) {
    auto* l = plainLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(left, top, width, height);
    return l;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    dressWindow(this, "AboutBox", tr("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(273, 141);
    openCentredOnScreen(this);

    Bevel1 = new Bevel(this, "Bevel1", {8, 8, 257, 97}, Bevel::Shape::Panel);
    ProgramIcon = label(this, "ProgramIcon", {}, 24, 16, 41, 41);
    ProgramIcon->setPixmap(programPixmap());
    ProgramIcon->setAccessibleName(tr("プログラムのアイコン"));
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApName = label(this, "ApName", QStringLiteral("Ostrilo"), 72, 24, 123, 16);
    setHeadingFont(ApName);
    Version = label(this, "Version", tr("Version."), 96, 48, 41, 12);
    VersinNo = label(this, "VersinNo", kProgramVersion, 144, 48, 20, 12);
    Notice = label(this, "Notice", tr("フリーソフトウェア"), 72, 64, 127, 12);
    // The widths given above are only starting values for these three: each label takes the size
    // its text needs in the current font and language, keeping its top left corner. ApName and the
    // icon keep theirs.
    for (QLabel* text : {Version, VersinNo, Notice})
        text->adjustSize();

    // Centred in the box: 99 + 75 + 99 = 273.
    Button1 = place(new QPushButton(tr("OK"), this), "Button1", 99, 113, 75, 25);
    setHeadingFont(Button1, true);
    Button1->setDefault(true);
    // The only control that takes the focus tells a screen reader what the
    // box says, which it would not read from labels this short.
    Button1->setAccessibleDescription(
        tr("%1 バージョン %2、%3").arg(ApName->text(), VersinNo->text(), Notice->text()));
    Button1->setFocus();
    // done() hides the dialog without sending a close event, so closeEvent below cannot hold it
    // back.
    connect(Button1, &QPushButton::clicked, this, guarded([this] { done(1); }));
}

// QDialog answers Esc with reject(), which sends no close event either, so the key has to be
// stopped here; other keys, Enter among them, keep their usual effect.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    // There is no close box: only the button ends the box.
    event->ignore();
}

} // namespace ostrilo
