#include "app/list_row_delegate.h"

namespace verdaxo {

ListRowDelegate::ListRowDelegate(int rowHeight, int indentStep, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight), indentStep_(indentStep) {}

int ListRowDelegate::indentOf(const QModelIndex& index) const {
    return index.data(kDepthRole).toInt() * indentStep_;
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(indented.rect.left() + indentOf(index));
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return {natural.width() + indentOf(index), rowHeight_};
}

}  // namespace verdaxo
