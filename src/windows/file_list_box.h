#pragma once

#include "windows/shown_names_model.h"

#include <QListView>

namespace ostrilo {

// The names of the files of one folder, sorted without regard to case, with
// extended multi-selection. Items are the names as they are on the disk;
// the box shows them in their readable form. The folder is read when the box is first shown
// and whenever it moves to another folder, never otherwise.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Moves to the folder the text names and makes it the process's current
    // directory. The same folder again does nothing and an empty text is
    // ignored; a text that names no folder raises EInOutError and leaves the
    // box as it was.
    void pointAt(const QString& text);

    QString folder() const { return folder_; }
    QStringList items() const { return model_.stringList(); }
    bool isItemSelected(int row) const;
    int selectedCount() const;
    void setItemSelected(int row, bool selected);

signals:
    // A double-click; the clicked file is then the only one selected.
    void fileDoubleClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void read();

    ShownNamesModel model_;
    QString folder_;
    bool shown_ = false;
};

} // namespace ostrilo
