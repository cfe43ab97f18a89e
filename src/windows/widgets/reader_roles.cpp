// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/widgets/reader_roles.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace ostrilo {
namespace {

constexpr const char* kRoleProperty = "ostriloReaderRole";
constexpr const char* kToldElsewhereProperty = "ostriloToldElsewhere";

// The value of a box that is not typed into is read as its text: a reader
// looks for the value of such a box in its text, or in the selected item of
// its list, which holds none while the list is closed.
class NamedComboInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit NamedComboInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !box()->lineEdit())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(kind);
    }

    QString text(int startOffset, int endOffset) const override {
        return box()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(box()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The list that drops down, then the field typed into, as Qt's own
    // combo box has them.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

// A line left out of what a reader walks: it is told whole by another
// control, and a reader would otherwise read it again, loose, as the window
// opens.
class ToldElsewhereInterface : public QAccessibleWidget {
public:
    explicit ToldElsewhereInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        const auto* label = qobject_cast<const QLabel*>(widget());
        return kind == QAccessible::Name && label ? label->text() : QAccessibleWidget::text(kind);
    }
};

// Qt asks for each class of an object from the most derived up, so only
// the program's own classes reach this before Qt's own interfaces.
QAccessibleInterface* readerInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(NamedComboBox::staticMetaObject.className()))
        return new NamedComboInterface(static_cast<QComboBox*>(widget));
    if (widget->property(kToldElsewhereProperty).toBool())
        return new ToldElsewhereInterface(widget);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

} // namespace

void setReaderRole(QWidget* window, QAccessible::Role role) {
    window->setProperty(kRoleProperty, static_cast<int>(role));
}

void leaveToOtherControls(QLabel* line) {
    line->setProperty(kToldElsewhereProperty, true);
}

void installReaderInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(readerInterface);
        return true;
    }();
    (void)installed;
}

} // namespace ostrilo
