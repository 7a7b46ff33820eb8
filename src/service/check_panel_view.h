#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ostrima {

struct CheckView;

// The check panel (`pnlAdisyon`): the pages "Detay" (lines, sent ones in lime green), "Toplam"
// (per product), "M.Detay" (header values) and "Extra" over the check's fields (`pnlToplam`).
// It shows a CheckView as the core reads it; the main screen, payment and closing screens
// place it where they need it. Controls keep the system's names (`grdDetay`, `adi_ed`, ...).
class CheckPanelView : public QWidget {
    Q_OBJECT
public:
    explicit CheckPanelView(QWidget* parent = nullptr);

    // A page of the screen's own after the check's pages; the check's fields hide while it is
    // in front, as it needs the whole height.
    void addPage(QWidget* page, const QString& caption);
    QTabWidget* pages() const { return m_pages; }
    void showFirstPage();
    // Hides or shows a page by its object name (`tsToplam`, `tsExtra`, ...).
    void setPageVisible(const QString& page, bool visible);
    void setSumsVisible(bool visible);
    // The timed-game fields only where games are played; without them the time has both
    // places.
    void setTimedGames(bool games);

    void showCheck(const CheckView& view);
    // The product of the line selected on "Detay"; empty when none is.
    QString selectedLine() const;
    // The key (`QD_ID`) of the line selected on "Detay"; 0 when none is.
    qint64 selectedLineId() const;
    // The page "Extra" (`tsExtra`), which the screen fills with its buttons; the check's
    // fields stay in sight under it.
    QWidget* extraPage() const { return m_extra; }
    // "Garson Degistir" under the fields; hidden until the screen shows it.
    QPushButton* waiterButton() const { return m_waiterButton; }

signals:
    void lineDoubleClicked();
    // A touch on a field that sets a value of the check (`kuv_ed`, `ktp`).
    void fieldClicked(const QString& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines' columns share the panel's width: name and extras take what quantity and
    // amount leave (extras wrap onto more lines); time, sent mark and waiter show where
    // there is room. Never a horizontal scroll.
    void fitLineColumns();
    QWidget* buildFields();
    QWidget* buildDetailPage();

    QTabWidget* m_pages = nullptr;
    QWidget* m_fieldsBox = nullptr;
    QList<QWidget*> m_waiterRow; // captions and fields of waiter and account
    QTableWidget* m_lines = nullptr;
    QTableWidget* m_sums = nullptr;
    QPushButton* m_waiterButton = nullptr;
    QWidget* m_extra = nullptr;
    QLabel* m_onizle = nullptr;
    QHash<QString, QLineEdit*> m_fields;
    QHash<QString, QLabel*> m_detail;
};

} // namespace ostrima
