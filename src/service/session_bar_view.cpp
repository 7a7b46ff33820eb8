/*
 * Builds a row of captioned read-only line edits, one per session field, and fills them from a
 * Session. Each edit is stored in m_fields under its object name, which showSession() and
 * setColumns() use to find it. Fields given width 0 are built and filled like the others but stay
 * hidden.
 */
#include "service/session_bar_view.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "core/session.h"
#include "ui/style.h"

namespace ostrima {

SessionBarView::SessionBarView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlUst"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Name is both the edit's object name and its m_fields key; label is its caption.
    struct Field {
        const char* name;
        const char* label;
        int width; // 0: kept hidden
    };
    for (const Field& f : {Field{"pos_ed", "Salon", 150}, Field{"masano", "Masa", 80},
                           Field{"cash_ed", "Kasiyer", 120},
                           Field{"islemyapan", "Onaylayan", 120}, Field{"tarih", "Tarih", 120},
                           Field{"edtkolon", "Kolon", 0},
                           Field{"edtmasa", "Transfer", 0}, Field{"edtumasa", "Ürün Transfer", 0}}) {
        // Caption above the field, so the bar fits the narrowest terminal screen.
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto* caption = new QLabel(QString::fromUtf8(f.label), box);
        caption->setStyleSheet(
            QStringLiteral("font-size: 12px; color: %1;").arg(touch::mutedText.name()));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumHeight(38);
        // Hidden fields still get the 60-pixel minimum width.
        edit->setFixedWidth(std::max(f.width, 60));
        edit->setStyleSheet(QStringLiteral("font-size: 17px; padding: 2px 6px;"));
        caption->setBuddy(edit);
        column->addWidget(caption);
        column->addWidget(edit);
        // Hidden only by width 0: `edtkolon`, `edtmasa` and `edtumasa`.
        box->setVisible(f.width > 0);
        row->addWidget(box);
        m_fields.insert(QString::fromLatin1(f.name), edit);
    }
    row->addStretch(1);
}

void SessionBarView::showSession(const Session& session)
{
    m_fields.value(QStringLiteral("pos_ed"))->setText(session.pos_ed);
    m_fields.value(QStringLiteral("masano"))->setText(session.masano);
    m_fields.value(QStringLiteral("cash_ed"))->setText(session.cash_ed);
    // The value "1" is shown as an empty field.
    m_fields.value(QStringLiteral("islemyapan"))
        ->setText(session.islemyapan == QLatin1String("1") ? QString() : session.islemyapan);
    // Turkish short date format.
    m_fields.value(QStringLiteral("tarih"))
        ->setText(QLocale(QLocale::Turkish).toString(session.tarih, QLocale::ShortFormat));
    m_fields.value(QStringLiteral("edtmasa"))->setText(session.edtmasa);
    m_fields.value(QStringLiteral("edtumasa"))->setText(session.edtumasa);
}

// Written to a hidden field, for the functions that read it.
void SessionBarView::setColumns(const QString& columns)
{
    m_fields.value(QStringLiteral("edtkolon"))->setText(columns);
}

} // namespace ostrima
