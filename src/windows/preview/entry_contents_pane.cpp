// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/entry_contents_pane.h"

#include "extraction/archive_preview.h"
#include "extraction/extracted_entry.h"
#include "extraction/text_encoding.h"
#include "windows/boxes/event_guard.h"
#include "windows/widgets/plain_label.h"

#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ostrilo {
namespace {

// Pictures get the larger allowance; anything else is read as a text.
bool namedAsPicture(const std::string& name) {
    const qsizetype dot = qsizetype(name.rfind('.'));
    if (dot < 0)
        return false;
    const QByteArray suffix = QByteArray::fromStdString(name.substr(std::size_t(dot) + 1)).toLower();
    return QImageReader::supportedImageFormats().contains(suffix);
}

} // namespace

EntryContentsPane::EntryContentsPane(QWidget* parent) : QWidget(parent) {
    pages_ = new QStackedWidget(this);
    pages_->setAccessibleName(tr("選んだ項目の内容"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    Message = plainLabel({}, pages_);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setAlignment(Qt::AlignCenter);
    Message->setWordWrap(true);
    pages_->addWidget(Message);

    textPage_ = new QWidget(pages_);
    auto* textLayout = new QVBoxLayout(textPage_);
    textLayout->setContentsMargins(0, 0, 0, 0);
    auto* encodingRow = new QHBoxLayout;
    QLabel* encodingLabel = plainLabel(tr("文字コード(&E)："), textPage_);
    Encoding = new QComboBox(textPage_);
    Encoding->setObjectName(QStringLiteral("Encoding"));
    for (const QByteArray& name : offeredEncodings())
        Encoding->addItem(QString::fromLatin1(name), name);
    Encoding->setAccessibleName(tr("文字コード"));
    encodingLabel->setBuddy(Encoding);
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(Encoding);
    encodingRow->addStretch();
    textLayout->addLayout(encodingRow);
    Text = new QPlainTextEdit(textPage_);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setReadOnly(true);
    // A caret that the arrow keys move, for a screen reader to read the
    // text line by line; read-only text has none by default.
    Text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Nothing to undo in a text no one edits, and a megabyte less to keep.
    Text->setUndoRedoEnabled(false);
    Text->setAccessibleName(tr("内容"));
    // Tab leaves the text for the next control, as in every other field.
    Text->setTabChangesFocus(true);
    textLayout->addWidget(Text);
    pages_->addWidget(textPage_);

    Picture = plainLabel({}, pages_);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setMinimumSize(1, 1);
    Picture->setAccessibleName(tr("画像"));
    pages_->addWidget(Picture);

    connect(Encoding, &QComboBox::activated, this,
            guarded([this] { showText(Encoding->currentData().toByteArray()); }));
    // A screen reader says a closed combo box's role and name only: the
    // encoding it holds is said as its description.
    connect(Encoding, &QComboBox::currentTextChanged, this,
            guarded([this] { Encoding->setAccessibleDescription(Encoding->currentText()); }));
}

void EntryContentsPane::showMessage(const QString& text) {
    bytes_.clear();
    image_ = QImage();
    Message->setText(text);
    pages_->setCurrentWidget(Message);
}

void EntryContentsPane::showEntry(const ArchiverLibrary& library, const QString& archive,
                                  const PreviewEntry& entry) {
    const EntryBytes read = readEntryBytes(library, archive, entry.name, entry.size.value_or(-1),
                                           namedAsPicture(entry.name) ? kPictureLimit : kTextLimit);
    if (read.outcome != EntryBytes::Outcome::Read) {
        showMessage(read.problem);
        return;
    }
    QBuffer buffer;
    buffer.setData(read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.canRead()) {
        const QSize size = reader.size();
        const QImage image = reader.read();
        if (!image.isNull()) {
            showPicture(image);
            return;
        }
        // Qt refuses to decode a picture whose pixels would take more memory
        // than it allows: it is still a picture, and says so.
        if (size.isValid() && qint64(size.width()) * size.height() * 4 >
                                  qint64(QImageReader::allocationLimit()) * 1024 * 1024) {
            showMessage(
                tr("%1 × %2 ピクセルの画像は大きすぎて表示できません").arg(size.width()).arg(size.height()));
            return;
        }
    }
    // Only a text is kept beyond this call, and a text is at most 4 MB.
    const QByteArray encoding = read.bytes.size() <= kTextLimit ? detectEncoding(read.bytes) : QByteArray();
    if (encoding.isEmpty()) {
        showMessage(tr("テキストでも画像でもありません"));
        return;
    }
    bytes_ = read.bytes;
    image_ = QImage();
    if (Encoding->findData(encoding) < 0)
        Encoding->addItem(QString::fromLatin1(encoding), encoding);
    Encoding->setCurrentIndex(Encoding->findData(encoding));
    showText(encoding);
}

void EntryContentsPane::showText(const QByteArray& encoding) {
    const std::optional<QString> text = decodeText(bytes_, encoding);
    Text->setPlainText(text.value_or(QString()));
    pages_->setCurrentWidget(textPage_);
}

void EntryContentsPane::showPicture(const QImage& image) {
    bytes_.clear();
    image_ = image;
    Picture->setAccessibleDescription(tr("%1 × %2 ピクセル").arg(image.width()).arg(image.height()));
    pages_->setCurrentWidget(Picture);
    fitPicture();
}

void EntryContentsPane::fitPicture() {
    if (image_.isNull())
        return;
    // Shrunk to fit, never blown up: plug-in pictures are small pixel art.
    const QSize room = Picture->size();
    const QImage shown = image_.width() > room.width() || image_.height() > room.height()
                             ? image_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image_;
    Picture->setPixmap(QPixmap::fromImage(shown));
}

void EntryContentsPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPicture();
}

} // namespace ostrilo
