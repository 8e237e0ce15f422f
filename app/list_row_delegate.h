#pragma once
// Draws list entries at a fixed height, indented by the depth kept in the entry
// (the folder list's tree; the file list keeps depth 0).

#include <QStyledItemDelegate>

namespace verdaxo {

inline constexpr int kDepthRole = Qt::UserRole + 1;

class ListRowDelegate : public QStyledItemDelegate {
  public:
    ListRowDelegate(int rowHeight, int indentStep, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int indentOf(const QModelIndex& index) const;

    int rowHeight_;
    int indentStep_;
};

}  // namespace verdaxo
