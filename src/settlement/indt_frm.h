#pragma once

#include <memory>
#include <optional>

#include <QDialog>

#include "core/prompt.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrima {
class AmountKeypad;
} // namespace ostrima

// The amount keypad ("İndirim Tutarı") over the AmountKeypad model: digits, "00", ",",
// "Sil", the back key, "Close" and "OK". A refusal of OK is shown in a message and the
// keypad stays open; "Close" (or the close box) gives no value.
class indt_frm : public QDialog {
    Q_OBJECT
public:
    explicit indt_frm(QWidget* parent = nullptr);
    ~indt_frm() override;

    // Shows the keypad modally in the request's mode; the value taken by OK, or none.
    std::optional<double> run(const ostrima::AmountRequest& request);
    // The keypad of the current showing (tests drive it by its buttons).
    ostrima::AmountKeypad* keypad() const { return m_keypad.get(); }

public slots:
    void reject() override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(const QString& key);
    void ok();
    void refresh();
    QPushButton* key(const QString& caption, const QString& objectName, const QString& role);

    std::unique_ptr<ostrima::AmountKeypad> m_keypad;
    QLabel* m_caption = nullptr;
    QLineEdit* m_entry = nullptr;
};
