#pragma once

#include <functional>
#include <vector>

namespace brumeo {

class Dataset;
class DataSource;
class Field;

// Observer of a dataset through a data source. Data-aware controls and detail
// datasets derive from it. All notifications are suppressed while the
// dataset's controls are disabled (DisableControls); EnableControls then sends
// one DataSetChanged.
class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink &) = delete;
    DataLink &operator=(const DataLink &) = delete;

    void SetDataSource(DataSource *source);
    DataSource *GetDataSource() const { return source_; }
    // The source's dataset, or nullptr.
    Dataset *DataSet() const;
    // True when there is a dataset and it is open.
    bool Active() const;

    // The dataset was opened or closed, or the source switched datasets.
    virtual void ActiveChanged() {}
    // The set of rows changed (open, requery, filter, sort, insert, delete,
    // post, cancel, master change, EnableControls). Re-read everything.
    virtual void DataSetChanged() {}
    // The cursor moved to another row.
    virtual void DataSetScrolled() {}
    // A value of the current record changed; field is nullptr when the whole
    // record changed.
    virtual void RecordChanged(Field *field) { (void)field; }
    // The dataset went into or out of edit/insert state.
    virtual void EditingChanged() {}
    // A post is about to happen: write any pending entry into the fields.
    virtual void UpdateData() {}
    // The focus is asked for field's control (a rule refused its value):
    // true when this link's control, shown, took it.
    virtual bool FocusControl(Field &field)
    {
        (void)field;
        return false;
    }

private:
    friend class DataSource;
    DataSource *source_ = nullptr;
};

// Connects a dataset to its observers. The dataset can be switched at run
// time; the links then follow the new dataset.
class DataSource {
public:
    DataSource() = default;
    explicit DataSource(Dataset *dataset);
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    void SetDataSet(Dataset *dataset);
    Dataset *DataSet() const { return dataset_; }

    // Controls put the dataset into edit state when the user types.
    bool AutoEdit = true;

    // Called on every state change of the dataset (also while its controls are
    // disabled), and when the source switches datasets.
    std::function<void(DataSource &)> OnStateChange;
    // Called when the current record or one of its fields changed.
    std::function<void(DataSource &, Field *)> OnDataChange;

    const std::vector<DataLink *> &Links() const { return links_; }

    // Gives the focus to the first shown control of field among the
    // links; false when none took it.
    bool FocusFieldControl(Field &field);

private:
    friend class DataLink;
    friend class Dataset;
    void addLink(DataLink *link);
    void removeLink(DataLink *link);
    void datasetDestroyed();
    // Dispatchers used by the dataset.
    void notifyActive();
    void notifyDataSet();
    void notifyScrolled();
    void notifyRecord(Field *field);
    void notifyEditing();
    void notifyState();
    void notifyUpdateData();

    Dataset *dataset_ = nullptr;
    std::vector<DataLink *> links_;
};

} // namespace brumeo
