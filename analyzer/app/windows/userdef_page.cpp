#include "analyzer/app/windows/userdef_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

#include "analyzer/app/windows/legacy_text_validator.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_label.h"
#include "analyzer/app/windows/userdef_editor.h"
#include "analyzer/app/windows/window_services.h"

namespace velmora {

namespace {

constexpr int kNameTag = 8;
constexpr int kDivisionTag = 9;
constexpr size_t kNameMaxBytes = kUserDefNameSize - 1;
constexpr size_t kDivisionMaxBytes = kUserDefDivisionSize - 1;

QString FormatName(const TUserDefStore& store, int i)
{
    const std::optional<TUserDefFormat> format = store.Format(i);
    return format ? UserDefNameText(format->NameBytes()) : QString();
}

// A select from the program: no handler runs; the caller loads the editor.
void SelectItem(QListWidget& list, int row)
{
    const QSignalBlocker block(&list);
    if (row >= 0 && row < list.count()) {
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    } else {
        list.setCurrentRow(-1, QItemSelectionModel::Clear);
        list.clearSelection();
    }
}

}  // namespace

TUserDefPage::TUserDefPage(const TUserDefControls& controls, IWindowServices& services, QObject* parent)
    : QObject(parent), c_(controls), services_(services)
{
    c_.lbUserDefDecode.setSelectionMode(QAbstractItemView::SingleSelection);
    c_.lbUserDefDecode.setItemDelegate(new TUserDefListDelegate(&c_.lbUserDefDecode));
    // A mark toggled on the list decides automatic decoding at once; it
    // reaches the record only through a click on the item.
    connect(&c_.lbUserDefDecode, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        c_.FUserDefs.SetMark(c_.lbUserDefDecode.row(item), item->checkState() == Qt::Checked);
    });
    // Moving the selection, with the mouse or the keys, loads the format; so
    // does a click on the selected item (after its mark toggled, if it did).
    connect(&c_.lbUserDefDecode, &QListWidget::itemSelectionChanged, this, [this] { lbUserDefDecodeClick(); });
    // A click on an item's check box selects the item as well.
    connect(&c_.lbUserDefDecode, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item->isSelected()) SelectItem(c_.lbUserDefDecode, c_.lbUserDefDecode.row(item));
        lbUserDefDecodeClick();
    });

    for (QLineEdit* edit : c_.EditorEdits)
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { Edit14Change(edit); });
    for (const int tag : {kNameTag, kDivisionTag}) {
        QLineEdit* edit = c_.EditorEdits[static_cast<size_t>(tag)];
        edit->setValidator(new TLegacyTextValidator(edit));
    }
    c_.CheckBox3.OnClick = [this](TMyCheckBox*) { CheckBox3Click(); };
    c_.CheckBox4.OnClick = [this](TMyCheckBox*) { CheckBox4Click(); };
    connect(&c_.FlatSpeedButton3, &QToolButton::clicked, this, [this] { FlatSpeedButton3Click(); });
    connect(&c_.FlatSpeedButton4, &QToolButton::clicked, this, [this] { FlatSpeedButton4Click(); });
    for (QToolButton* button : {&c_.FlatSpeedButton5, &c_.FlatSpeedButton6})
        connect(button, &QToolButton::clicked, this, [this, button] { FlatSpeedButton5Click(button); });
}

int TUserDefPage::UserDefSelection() const
{
    const QList<QListWidgetItem*> selected = c_.lbUserDefDecode.selectedItems();
    return selected.isEmpty() ? -1 : c_.lbUserDefDecode.row(selected.first());
}

void TUserDefPage::SyncUserDefLists()
{
    const int n = c_.FUserDefs.Count();

    // The combo: a choice that no longer exists leaves no choice, and new
    // items do not choose one of themselves.
    const int chosen = c_.cmbUserDefDecode.currentIndex();
    while (c_.cmbUserDefDecode.count() > n) c_.cmbUserDefDecode.removeItem(c_.cmbUserDefDecode.count() - 1);
    while (c_.cmbUserDefDecode.count() < n) c_.cmbUserDefDecode.addItem(QString());
    const int keep = chosen < n ? chosen : -1;
    if (c_.cmbUserDefDecode.currentIndex() != keep) c_.cmbUserDefDecode.setCurrentIndex(keep);
    for (int i = 0; i < n; ++i) {
        const QString name = FormatName(c_.FUserDefs, i);
        if (c_.cmbUserDefDecode.itemText(i) != name) c_.cmbUserDefDecode.setItemText(i, name);
    }
    c_.cmbUserDefDecode.update();

    // The check list: new items take their record's AutoDecode as their mark.
    {
        const QSignalBlocker block(&c_.lbUserDefDecode);
        while (c_.lbUserDefDecode.count() > n) delete c_.lbUserDefDecode.takeItem(c_.lbUserDefDecode.count() - 1);
        while (c_.lbUserDefDecode.count() < n) {
            const int i = c_.lbUserDefDecode.count();
            const bool mark = c_.FUserDefs.Format(i)->AutoDecode != 0;
            auto* item = new QListWidgetItem;
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(mark ? Qt::Checked : Qt::Unchecked);
            c_.lbUserDefDecode.addItem(item);
            c_.FUserDefs.SetMark(i, mark);
        }
        for (int i = 0; i < n; ++i) {
            const QString name = FormatName(c_.FUserDefs, i);
            QListWidgetItem* item = c_.lbUserDefDecode.item(i);
            if (item->text() != name) item->setText(name);
        }
    }
    c_.lbUserDefDecode.viewport()->update();
}

void TUserDefPage::lbUserDefDecodeClick()
{
    // The item's mark goes into the record first; without a selection the
    // editor shows a zero record that is not stored.
    const int selected = UserDefSelection();
    const TUserDefFormat format = c_.FUserDefs.SelectFormat(selected);
    const int32_t timings[8] = {format.LeadMark, format.LeadSpace, format.LeadTolerance, format.ZeroMark,
                                format.ZeroSpace, format.OneMark,        format.OneSpace,      format.BitTolerance};
    QString texts[10];
    for (int tag = 0; tag < 8; ++tag) texts[tag] = QString::number(timings[tag]);
    texts[kNameTag] = UserDefNameText(format.NameBytes());
    texts[kDivisionTag] = UserDefNameText(format.DivisionBytes());

    // Each box's change handler runs as it would for the new text, but stores
    // nothing: the record already holds these values, and a shown text may
    // not give back the exact bytes it came from.
    loading_ = true;
    for (const int tag : {kNameTag, 0, 1, 2, 3, 4, 5, 6, 7, kDivisionTag}) {
        QLineEdit* edit = c_.EditorEdits[static_cast<size_t>(tag)];
        {
            const QSignalBlocker block(edit);
            edit->setText(texts[tag]);
        }
        Edit14Change(edit);
    }
    loading_ = false;
    c_.CheckBox3.SetCheck(format.LsbFirst != 0);
    c_.CheckBox4.SetCheck(format.IgnoreErrors != 0);
}

void TUserDefPage::Edit14Change(QLineEdit* sender)
{
    const int selected = UserDefSelection();
    if (!c_.FUserDefs.IsIndex(selected)) return;
    const int tag = sender->property("Tag").toInt();
    const QString text = sender->text();
    if (!loading_) {
        std::string value;
        if (tag == kNameTag)
            value = LegacyTextBytes(text, kNameMaxBytes);
        else if (tag == kDivisionTag)
            value = LegacyTextBytes(text, kDivisionMaxBytes);
        else
            value = text.toStdString();
        c_.FUserDefs.StoreEditedField(selected, tag, value);
    }
    if (tag == kNameTag) SyncUserDefLists();
    if (tag == kDivisionTag)
        c_.MyLabel1.SetCaption(QString::number((LegacyTextLength(text) + 1) / 2));
}

void TUserDefPage::CheckBox3Click()
{
    c_.FUserDefs.SetLsbFirst(UserDefSelection(), c_.CheckBox3.Checked());
}

void TUserDefPage::CheckBox4Click()
{
    c_.FUserDefs.SetIgnoreErrors(UserDefSelection(), c_.CheckBox4.Checked());
}

void TUserDefPage::FlatSpeedButton3Click()
{
    if (c_.FUserDefs.AddNewFormat() == TUserDefStore::AddResult::Full) {
        services_.ShowMessage(QString::fromUtf8(kUserDefFullText), ProductCaption());
        return;
    }
    SyncUserDefLists();
    SelectItem(c_.lbUserDefDecode, c_.lbUserDefDecode.count() - 1);
    lbUserDefDecodeClick();
}

void TUserDefPage::FlatSpeedButton4Click()
{
    if (!services_.AskYesNo(QString::fromUtf8(kUserDefDeleteQuestion), ProductCaption(), TQuestionIcon::Question)) return;
    const int selected = UserDefSelection();
    if (!c_.FUserDefs.DeleteFormat(selected)) return;
    // The marks after the deleted item move up with their formats.
    {
        const QSignalBlocker block(&c_.lbUserDefDecode);
        for (int i = selected; i < c_.FUserDefs.Count(); ++i)
            c_.lbUserDefDecode.item(i)->setCheckState(c_.FUserDefs.Mark(i) ? Qt::Checked : Qt::Unchecked);
    }
    SyncUserDefLists();
    SelectItem(c_.lbUserDefDecode, c_.FUserDefs.SelectionAfterDelete(selected));
    lbUserDefDecodeClick();
}

void TUserDefPage::FlatSpeedButton5Click(QToolButton* sender)
{
    const bool on = sender->property("Tag").toInt() != 0;
    c_.FUserDefs.SetAllMarks(on);
    const QSignalBlocker block(&c_.lbUserDefDecode);
    for (int i = 0; i < c_.lbUserDefDecode.count(); ++i)
        c_.lbUserDefDecode.item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace velmora
