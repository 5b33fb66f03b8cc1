#include "analyzer/app/core/userdef_store.h"

#include "analyzer/app/core/channel.h"

namespace velmora {

StoreLoadStatus TUserDefStore::Load(const std::string& path)
{
    StoreFile file = ReadStoreFile(path);
    Assign(file.Data);
    return file.Status;
}

bool TUserDefStore::Save(const std::string& path, std::string* error) const
{
    return WriteStoreFile(path, array_.Contents(), error);
}

void TUserDefStore::Assign(std::span<const uint8_t> bytes)
{
    array_.Assign(bytes);
    marks_.assign(static_cast<size_t>(Count()), false);
    for (int i = 0; i < Count(); ++i)
        marks_[static_cast<size_t>(i)] = Format(i)->AutoDecode != 0;
}

std::span<const uint8_t, kUserDefRecordSize> TUserDefStore::At(int i) const
{
    return array_.At(i).first<kUserDefRecordSize>();
}

std::span<uint8_t, kUserDefRecordSize> TUserDefStore::At(int i)
{
    return array_.At(i).first<kUserDefRecordSize>();
}

TUserDefStore::AddResult TUserDefStore::AddNewFormat(std::string_view legacyName)
{
    if (IsFull())
        return AddResult::Full;
    TUserDefFormat format;
    format.SetNameBytes(legacyName);
    array_.Append(EncodeUserDefRecord(format));
    marks_.push_back(false);
    return AddResult::Added;
}

bool TUserDefStore::DeleteFormat(int index)
{
    if (!array_.RemoveAt(index))
        return false;
    marks_.erase(marks_.begin() + index);
    return true;
}

void TUserDefStore::SetMark(int i, bool on)
{
    if (IsIndex(i))
        marks_[static_cast<size_t>(i)] = on;
}

std::optional<TUserDefFormat> TUserDefStore::Format(int i) const
{
    if (!IsIndex(i))
        return std::nullopt;
    return DecodeUserDefRecord(At(i));
}

bool TUserDefStore::SetFormat(int i, const TUserDefFormat& format)
{
    if (!IsIndex(i))
        return false;
    EncodeUserDefRecord(format, At(i));
    return true;
}

std::vector<int> TUserDefStore::MarkedFormats() const
{
    std::vector<int> marked;
    for (int i = 0; i < Count(); ++i) {
        if (marks_[static_cast<size_t>(i)])
            marked.push_back(i);
    }
    return marked;
}

void TUserDefStore::CommitMark(int i)
{
    if (!IsIndex(i))
        return;
    TUserDefFormat f = *Format(i);
    f.AutoDecode = marks_[static_cast<size_t>(i)] ? 1 : 0;
    SetFormat(i, f);
}

void TUserDefStore::SetAllMarks(bool on)
{
    for (int i = 0; i < Count(); ++i) {
        marks_[static_cast<size_t>(i)] = on;
        CommitMark(i);
    }
}

TUserDefFormat TUserDefStore::SelectFormat(int selected)
{
    if (!IsIndex(selected))
        return {};
    CommitMark(selected);
    return *Format(selected);
}

bool TUserDefStore::StoreEditedField(int selected, int tag, std::string_view text)
{
    auto f = Format(selected);
    if (!f)
        return false;
    int32_t* const timings[8] = {&f->LeadMark, &f->LeadSpace, &f->LeadTolerance, &f->ZeroMark,
                                 &f->ZeroSpace, &f->OneMark,  &f->OneSpace,      &f->BitTolerance};
    if (tag >= 0 && tag < 8)
        *timings[tag] = ParseIntegerText(text).value_or(-1);
    else if (tag == 8)
        f->SetNameBytes(text);
    else if (tag == 9)
        f->SetDivisionBytes(text);
    else
        return false;
    return SetFormat(selected, *f);
}

bool TUserDefStore::SetLsbFirst(int selected, bool on)
{
    auto f = Format(selected);
    if (!f)
        return false;
    f->LsbFirst = on ? 1 : 0;
    return SetFormat(selected, *f);
}

bool TUserDefStore::SetIgnoreErrors(int selected, bool on)
{
    auto f = Format(selected);
    if (!f)
        return false;
    f->IgnoreErrors = on ? 1 : 0;
    return SetFormat(selected, *f);
}

}  // namespace velmora
