#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace ostrima {
class FeaturesEditor;
class ScreenKeyboard;
class TileGrid;
} // namespace ostrima

// The features dialog ("Ürün Özellikleri") of the order screen: the group's shared features
// and the product's own as cards (a double tap adds one to the text and its price to the
// total), the features text typed freely or on the on-screen keyboard, "Temizle", "Tamam"
// and "Ikram Işle". Created once; run() shows it modally for one add.
class oz_ekle_frm : public QDialog {
    Q_OBJECT
public:
    explicit oz_ekle_frm(QWidget* parent = nullptr);
    ~oz_ekle_frm() override;

    // Shows the cards and text of `editor` (already filled for the product) and returns once
    // the dialog is closed.
    void run(ostrima::FeaturesEditor& editor);

    ostrima::ScreenKeyboard* keyboard() const { return m_keyboard; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void pick(bool shared, int index);
    void showEditor();
    void temizle();
    void tamam();
    void ikram();
    template <typename Action>
    void guarded(Action action);

    ostrima::FeaturesEditor* m_editor = nullptr;
    ostrima::TileGrid* m_shared = nullptr;
    ostrima::TileGrid* m_own = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_total = nullptr;
    ostrima::ScreenKeyboard* m_keyboard = nullptr;
    bool m_showing = false;
};
