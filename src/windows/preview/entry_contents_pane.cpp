// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/preview/entry_contents_pane.h"

#include "extraction/archive_preview.h"
#include "extraction/extracted_entry.h"
#include "extraction/text_encoding.h"
#include "windows/boxes/event_guard.h"
#include "windows/widgets/plain_label.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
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
    // Reached by Tab as a read-only field is, so that a screen reader says
    // why there is nothing to show, or that the entry is being read.
    Message->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Message->setFocusPolicy(Qt::StrongFocus);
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
    Picture->setFocusPolicy(Qt::TabFocus);
    pages_->addWidget(Picture);

    readingNotice_ = new QTimer(this);
    readingNotice_->setSingleShot(true);
    readingNotice_->setInterval(150);
    connect(readingNotice_, &QTimer::timeout, this, guarded([this] {
                Message->setText(tr("読み込んでいます…"));
                showPage(Message, Message);
            }));

    connect(Encoding, &QComboBox::activated, this,
            guarded([this] { showText(Encoding->currentData().toByteArray()); }));
    // A screen reader says a closed combo box's role and name only: the
    // encoding it holds is said as its description.
    connect(Encoding, &QComboBox::currentTextChanged, this,
            guarded([this] { Encoding->setAccessibleDescription(Encoding->currentText()); }));
}

EntryContentsPane::~EntryContentsPane() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (reader_.joinable())
        reader_.join();
}

void EntryContentsPane::showMessage(const QString& text) {
    ++request_;
    readingNotice_->stop();
    bytes_.clear();
    image_ = QImage();
    Message->setText(text);
    showPage(Message, Message);
}

void EntryContentsPane::showEntry(std::shared_ptr<const ArchiverLibrary> library, const QString& archive,
                                  const PreviewEntry& entry) {
    const quint64 request = ++request_;
    {
        const std::lock_guard lock(mutex_);
        waiting_ = [library = std::move(library), archive, entry] {
            return readContents(*library, archive, entry);
        };
        waitingRequest_ = request;
    }
    wake_.notify_one();
    if (!reader_.joinable())
        reader_ = std::thread(&EntryContentsPane::readOnThread, this);
    // Said only when the read takes long enough to be noticed: arrowing
    // through small entries must not flash it.
    readingNotice_->start();
}

void EntryContentsPane::readOnThread() {
    for (;;) {
        std::function<Contents()> read;
        quint64 request = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || waiting_; });
            if (stop_)
                return;
            read = std::exchange(waiting_, nullptr);
            request = waitingRequest_;
        }
        Contents contents = read();
        // Dropped by Qt should the pane be gone by then.
        QMetaObject::invokeMethod(
            this, [this, request, contents = std::move(contents)] { showContents(request, contents); },
            Qt::QueuedConnection);
    }
}

// On the reading thread: nothing here touches a widget.
EntryContentsPane::Contents EntryContentsPane::readContents(const ArchiverLibrary& library,
                                                            const QString& archive,
                                                            const PreviewEntry& entry) {
    Contents contents;
    const EntryBytes read = readEntryBytes(library, archive, entry.name, entry.size.value_or(-1),
                                           namedAsPicture(entry.name) ? kPictureLimit : kTextLimit);
    if (read.outcome != EntryBytes::Outcome::Read) {
        contents.message = read.problem;
        return contents;
    }
    QBuffer buffer;
    buffer.setData(read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.canRead()) {
        const QSize size = reader.size();
        contents.image = reader.read();
        if (!contents.image.isNull()) {
            contents.shown = Contents::Shown::Picture;
            return contents;
        }
        // Qt refuses to decode a picture whose pixels would take more memory
        // than it allows: it is still a picture, and says so.
        if (size.isValid() && qint64(size.width()) * size.height() * 4 >
                                  qint64(QImageReader::allocationLimit()) * 1024 * 1024) {
            contents.message =
                tr("%1 × %2 ピクセルの画像は大きすぎて表示できません").arg(size.width()).arg(size.height());
            return contents;
        }
    }
    // Only a text is kept beyond this call, and a text is at most 4 MB.
    contents.encoding = read.bytes.size() <= kTextLimit ? detectEncoding(read.bytes) : QByteArray();
    if (contents.encoding.isEmpty()) {
        contents.message = tr("テキストでも画像でもありません");
        return contents;
    }
    contents.shown = Contents::Shown::Text;
    contents.bytes = read.bytes;
    return contents;
}

void EntryContentsPane::showContents(quint64 request, const Contents& contents) {
    if (request != request_)
        return;
    switch (contents.shown) {
    case Contents::Shown::Message:
        showMessage(contents.message);
        break;
    case Contents::Shown::Picture:
        readingNotice_->stop();
        showPicture(contents.image);
        break;
    case Contents::Shown::Text:
        readingNotice_->stop();
        bytes_ = contents.bytes;
        image_ = QImage();
        if (Encoding->findData(contents.encoding) < 0)
            Encoding->addItem(QString::fromLatin1(contents.encoding), contents.encoding);
        Encoding->setCurrentIndex(Encoding->findData(contents.encoding));
        showText(contents.encoding);
        break;
    }
    emit entryShown();
}

// The page that takes the place of the one holding the focus takes the
// focus too: hidden, the old page would pass it out of the pane, and a screen
// reader user who waited on 読み込んでいます… would hear nothing of what came.
void EntryContentsPane::showPage(QWidget* page, QWidget* focus) {
    QWidget* shown = pages_->currentWidget();
    const QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = shown != page && focused && (focused == shown || shown->isAncestorOf(focused));
    pages_->setCurrentWidget(page);
    if (hadFocus)
        focus->setFocus(Qt::OtherFocusReason);
}

void EntryContentsPane::showText(const QByteArray& encoding) {
    const std::optional<QString> text = decodeText(bytes_, encoding);
    Text->setPlainText(text.value_or(QString()));
    showPage(textPage_, Text);
}

void EntryContentsPane::showPicture(const QImage& image) {
    bytes_.clear();
    image_ = image;
    Picture->setAccessibleDescription(tr("%1 × %2 ピクセル").arg(image.width()).arg(image.height()));
    showPage(Picture, Picture);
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
