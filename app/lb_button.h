#pragma once
// The window's push buttons: a flat silver face with a thin border and black text, no
// default or cancel role, fired by a left click or by Space or Enter released while
// the button has the focus.

#include <QPushButton>

namespace verdaxo {

class LbButton : public QPushButton {
    Q_OBJECT
  public:
    LbButton(const QString& caption, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    bool enterHeld_ = false;
};

}  // namespace verdaxo
