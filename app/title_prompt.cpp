#include "app/title_prompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "run/analysis_run.h"

namespace verdaxo {

TitlePrompt::TitlePrompt(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Название"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("Введите название получаемых результатов:"), this);
    edit_->setMaxLength(kMaxRunTitleLength);
    edit_->setMinimumWidth(label->sizeHint().width());

    // Qt's standard buttons: their texts come from its translations.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    ok_->setDefault(true);
    cancel_->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TitlePrompt::answer() const {
    return result() == QDialog::Accepted ? edit_->text() : QString();
}

QString askRunTitle(QWidget* parent) {
    TitlePrompt prompt(parent);
    prompt.exec();
    return prompt.answer();
}

}  // namespace verdaxo
