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

// A line a reader finds tied to the control that tells it whole, as a
// label is to its field: a reader reads a loose line again as the window
// opens, apart from the rest, and a tied one only where it is told.
class ToldElsewhereInterface : public QAccessibleWidget {
public:
    explicit ToldElsewhereInterface(QLabel* line) : QAccessibleWidget(line, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<QLabel*>(widget())->text()
                                         : QAccessibleWidget::text(kind);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        QObject* teller = widget()->property(kToldElsewhereProperty).value<QObject*>();
        if ((match & QAccessible::Labelled) && teller)
            if (QAccessibleInterface* told = QAccessible::queryAccessibleInterface(teller))
                related.append({told, QAccessible::Labelled});
        return related;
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
    if (auto* line = qobject_cast<QLabel*>(widget); line && line->property(kToldElsewhereProperty).isValid())
        return new ToldElsewhereInterface(line);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
    return nullptr;
}

} // namespace

void setReaderRole(QWidget* window, QAccessible::Role role) {
    window->setProperty(kRoleProperty, static_cast<int>(role));
}

void tieToTeller(QLabel* line, QWidget* teller) {
    line->setProperty(kToldElsewhereProperty, QVariant::fromValue(static_cast<QObject*>(teller)));
    // Qt builds a label's interface as soon as the label takes a text; that
    // one is dropped, and the next asked for is built as above.
    QAccessibleInterface* built = QAccessible::queryAccessibleInterface(line);
    if (built && !dynamic_cast<ToldElsewhereInterface*>(built))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(built));
}

void installReaderInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(readerInterface);
        return true;
    }();
    (void)installed;
}

} // namespace ostrilo
