/*
 * Keeps the two-way wiring between a dataset, its data sources and the links watching each source,
 * and passes the dataset's events on to those links. Each notify dispatcher tells every link
 * first, then calls the matching source callback if one is set. Each destructor unhooks from the
 * other side, so neither keeps a pointer to a destroyed object.
 */
#include "platform/db/datasource.h"

#include "platform/db/dataset.h"

#include <algorithm>

namespace brumeo {

// A link may detach itself (or others) while being told; work on a copy.
template <class Call> static void tellLinks(const std::vector<DataLink *> &links, Call call)
{
    const auto copy = links;
    for (DataLink *link : copy)
        call(*link);
}

// --- DataLink ----------------------------------------------------------------

DataLink::~DataLink()
{
    if (source_)
        source_->removeLink(this);
}

void DataLink::SetDataSource(DataSource *source)
{
    // Returning early stops a link from being added twice to the same source and skips a needless
    // ActiveChanged.
    if (source == source_)
        return;
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    // Sent even when the new source is nullptr, so the link sees that it lost its dataset.
    ActiveChanged();
}

Dataset *DataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

bool DataLink::Active() const
{
    Dataset *ds = DataSet();
    return ds && ds->Active();
}

// --- DataSource --------------------------------------------------------------

DataSource::DataSource(Dataset *dataset)
{
    SetDataSet(dataset);
}

DataSource::~DataSource()
{
    // Drops this source from the dataset's list, so the dataset stops notifying a destroyed
    // source.
    if (dataset_) {
        auto &list = dataset_->sources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // The links outlive this source; clearing source_ keeps their destructors and SetDataSource
    // from calling removeLink on it.
    for (DataLink *link : links_)
        link->source_ = nullptr;
}

void DataSource::SetDataSet(Dataset *dataset)
{
    if (dataset == dataset_)
        return;
    if (dataset_) {
        // Leaves the old dataset's list before joining the new one, so only one dataset keeps this
        // source.
        auto &list = dataset_->sources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    dataset_ = dataset;
    if (dataset_)
        dataset_->sources_.push_back(this);
    // Links follow the new dataset whatever the state of its controls.
    tellLinks(links_, [](DataLink &l) { l.ActiveChanged(); });
    if (OnStateChange)
        OnStateChange(*this);
}

void DataSource::addLink(DataLink *link)
{
    links_.push_back(link);
}

void DataSource::removeLink(DataLink *link)
{
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void DataSource::datasetDestroyed()
{
    // With dataset_ null, the destructor and SetDataSet no longer touch that dataset's list.
    dataset_ = nullptr;
    tellLinks(links_, [](DataLink &l) { l.ActiveChanged(); });
}

void DataSource::notifyActive()
{
    tellLinks(links_, [](DataLink &l) { l.ActiveChanged(); });
    if (OnDataChange)
        OnDataChange(*this, nullptr);
}

void DataSource::notifyDataSet()
{
    tellLinks(links_, [](DataLink &l) { l.DataSetChanged(); });
    if (OnDataChange)
        OnDataChange(*this, nullptr);
}

void DataSource::notifyScrolled()
{
    tellLinks(links_, [](DataLink &l) { l.DataSetScrolled(); });
    if (OnDataChange)
        OnDataChange(*this, nullptr);
}

void DataSource::notifyRecord(Field *field)
{
    tellLinks(links_, [field](DataLink &l) { l.RecordChanged(field); });
    if (OnDataChange)
        OnDataChange(*this, field);
}

void DataSource::notifyEditing()
{
    tellLinks(links_, [](DataLink &l) { l.EditingChanged(); });
}

void DataSource::notifyState()
{
    if (OnStateChange)
        OnStateChange(*this);
}

bool DataSource::FocusFieldControl(Field &field)
{
    const auto copy = links_;
    // any_of stops at the first link that takes the focus, so later links are not asked.
    return std::ranges::any_of(copy,
                               [&field](DataLink *link) { return link->FocusControl(field); });
}

void DataSource::notifyUpdateData()
{
    tellLinks(links_, [](DataLink &l) { l.UpdateData(); });
}

} // namespace brumeo
