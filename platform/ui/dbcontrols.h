#pragma once

#include "platform/db/memohead.h"
#include "platform/ui/fielddatalink.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/validateonexit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QVariant>
#include <vector>

namespace brumeo {

// Data-aware controls: each shows one field of its data source's current
// record. The first change the user makes puts the dataset into edit state
// (a before-event may refuse: the change is then dropped); the entry is
// written to the field when the control is left or the record is posted.
// A field that cannot be written makes the control read-only. Each has the
// enter and exit events of ControlEvents; OnExit and the exit checks a
// window attaches run after the entry is written.

// One-line edit. The field's edit mask applies; Escape puts back the
// field's value. Leaving the control writes the entry; an entry the field
// refuses (not a number, a failed check) is shown and the focus stays.
class DbEdit : public MaskEdit, public ControlEvents {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    void SetDataSource(DataSource *source) { link_.SetDataSource(source); }
    DataSource *GetDataSource() const { return link_.GetDataSource(); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    const QString &DataField() const { return link_.FieldName(); }
    Field *GetField() const { return link_.GetField(); }

    // Writes a pending entry to the field now; false when it was refused.
    bool UpdateRecord();
    // Whether an entry typed is not written to the field yet.
    bool EntryPending() const { return link_.Modified; }
    // The value as it is edited: the text being typed while an entry is
    // pending, else the field's value in full, never cut to the display
    // format the control shows it in while it has no focus.
    QString EntryText() const;

protected:
    bool ExitCheck() override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load();

    FieldDataLink link_;
    bool loading_ = false;
};

// The most characters a memo shows of its field: far above any note a
// grower writes, and what a dataset reads of a longer one.
inline constexpr qsizetype kLongestShownMemo = kMemoHeadLength;

// Multi-line text (memo fields). A longer text (or one of which the
// dataset read only the start) is shown by its first kLongestShownMemo
// characters and a note, and is read-only.
class DbMemo : public QPlainTextEdit, public ControlEvents {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

    void SetDataSource(DataSource *source) { link_.SetDataSource(source); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    Field *GetField() const { return link_.GetField(); }
    bool UpdateRecord();
    bool EntryPending() const { return link_.Modified; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void load();

    FieldDataLink link_;
    bool loading_ = false;
    bool cut_ = false; // only the start of the text is shown
};

// Check box on a Boolean field; a click writes the field at once.
class DbCheckBox : public QCheckBox, public ControlEvents {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget *parent = nullptr);

    void SetDataSource(DataSource *source) { link_.SetDataSource(source); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    Field *GetField() const { return link_.GetField(); }

protected:
    void nextCheckState() override;

private:
    void load();

    FieldDataLink link_;
};

// Combo box with a list of texts for a text field. As a drop-down list a
// choice writes the field at once; when editable, typed text is written
// on leaving as in DbEdit.
class DbComboBox : public QComboBox, public ControlEvents {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    void SetDataSource(DataSource *source) { link_.SetDataSource(source); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    Field *GetField() const { return link_.GetField(); }
    // The texts offered; a text typed and not yet written stays.
    void SetItems(const QStringList &items);
    bool UpdateRecord();
    bool EntryPending() const { return link_.Modified; }

private:
    void load();
    void choose(int index);

    FieldDataLink link_;
    bool loading_ = false;
};

// Drop-down list of the rows of a list dataset: shows ListField, writes
// the chosen row's KeyField into the bound field.
class DbLookupComboBox : public QComboBox, public ControlEvents {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);
    ~DbLookupComboBox() override;

    void SetDataSource(DataSource *source) { link_.SetDataSource(source); }
    void SetDataField(const QString &name) { link_.SetFieldName(name); }
    Field *GetField() const { return link_.GetField(); }
    void SetListSource(DataSource *source, const QString &keyField, const QString &listField);
    // The key of the chosen row (null when none).
    QVariant KeyValue() const;

private:
    class ListLink;
    void fillList();
    void load();
    void choose(int index);

    FieldDataLink link_;
    std::unique_ptr<ListLink> listLink_;
    QString keyField_;
    QString listField_;
    std::vector<QVariant> keys_;
    bool loading_ = false;
};

} // namespace brumeo
