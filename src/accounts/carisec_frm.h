#pragma once

#include <optional>

#include <QDialog>
#include <QList>

#include "accounts/customer_accounts.h"
#include "core/terminal.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace ostrima {
class TileGrid;
class TurkishKeyboard;
} // namespace ostrima

// "Müşteri Seçimi": the cards found by name or code (typed on the on-screen keyboard), the
// occupied rooms, and "&Seç", "&Yeni Müşteri", "B/A Güncelle", "Cari Iptal", "&Kapat". On
// the current table it puts the table on the chosen account or takes it off; for the
// transactions screen it only says which card was current.
class carisec_frm : public QDialog {
    Q_OBJECT
public:
    carisec_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);

    // "Cari Seç" on the main screen: true when the table's account was chosen or removed.
    bool runForTable();
    // From the transactions screen: the card current in the list when the screen closed.
    std::optional<ostrima::CustomerCard> runForCard();

    // The name search box, for tests.
    QLineEdit* nameBox() const { return m_name; }

private:
    void open(bool forTable);
    void showCards(const QList<ostrima::CustomerCard>& cards);
    void nameChanged();
    void codeChanged();
    void btnSecClick();
    void btnYeniClick();
    void btnBAGuncelleClick();
    void btnCariIptalClick();
    void roomClicked(int index);
    std::optional<ostrima::CustomerCard> currentCard() const;
    template <typename Action>
    void guarded(Action action);

    ostrima::Terminal m_t;
    bool m_forTable = false;
    bool m_done = false;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_code = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_grid = nullptr;
    ostrima::TileGrid* m_rooms = nullptr;
    ostrima::TurkishKeyboard* m_keyboard = nullptr;
    QList<ostrima::CustomerCard> m_cards;
    QList<ostrima::Room> m_roomList;
};
