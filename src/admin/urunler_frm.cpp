#include "admin/urunler_frm.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/admin_lists.h"
#include "admin/definition_panel.h"
#include "admin/master_data.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

urunler_frm::urunler_frm(Db& db, const AdminAccess& access, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_access(access)
{
    setObjectName(u"urunler_frm"_s);
    setWindowTitle(u"Ürün - Grup Listesi"_s);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);
    Db* d = &m_db;
    const AdminAccess* a = &m_access;
    auto* groups = new DefinitionPanel(
        u"Gruplar"_s, groupFields().fields, 3, [d] { return readAdminList(*d, AdminList::Groups); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveGroup(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteGroup(*d, *a, key[0]); }, tabs);
    auto* products = new DefinitionPanel(
        u"Urunler"_s, productFields().fields, 3,
        [d] { return readAdminList(*d, AdminList::Products); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveProduct(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteProduct(*d, *a, key[0]); }, tabs);
    tabs->addTab(groups, u"Gruplar"_s);
    tabs->addTab(products, u"Ürünler"_s);
    connect(groups, &DefinitionPanel::saved, products, &DefinitionPanel::reload);
    auto* close = new QPushButton(u"Çıkış"_s, this);
    close->setObjectName(u"btnCikis"_s);
    close->setMinimumSize(160, 48);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    groups->reload();
    products->reload();
}

DefinitionPanel* urunler_frm::page(const QString& name) const
{
    return findChild<DefinitionPanel*>(name);
}
