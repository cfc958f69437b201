#include "platform/ui/openedits.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace brumeo {

namespace {

std::function<bool()> &settler()
{
    static std::function<bool()> settle;
    return settle;
}

bool Editing(const Dataset &ds)
{
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

void AddOnce(std::vector<Dataset *> &rows, Dataset *ds)
{
    if (ds && std::ranges::find(rows, ds) == rows.end())
        rows.push_back(ds);
}

} // namespace

bool SettleOpenEdits()
{
    return !settler() || settler()();
}

std::function<bool()> SetOpenEditsSettler(std::function<bool()> Settle)
{
    return std::exchange(settler(), std::move(Settle));
}

OpenEdits::OpenEdits(const std::vector<Dataset *> &Rows, const std::vector<QWidget *> &Windows)
{
    for (Dataset *ds : Rows)
        if (Editing(*ds))
            AddOnce(rows_, ds);
    for (QWidget *window : Windows) {
        if (!window || !window->isVisible())
            continue;
        if (auto *form = qobject_cast<Form *>(window))
            for (Dataset *ds : form->EditedDatasets())
                if (Editing(*ds))
                    AddOnce(rows_, ds);
        for (DbGrid *grid : window->findChildren<DbGrid *>())
            if (grid->HasOpenCell() && std::ranges::find(cells_, grid) == cells_.end())
                cells_.push_back(grid);
    }
}

bool OpenEdits::Settle(const QString &Question)
{
    if (Empty())
        return true;
    const ModalResult answer = MessageDlg(
        Question, MsgDlgType::Confirmation, {ModalResult::Yes, ModalResult::No, ModalResult::Cancel});
    if (answer == ModalResult::Cancel)
        return false;
    if (answer == ModalResult::Yes)
        return Post();
    Drop();
    return true;
}

bool OpenEdits::Post()
{
    for (DbGrid *grid : cells_) {
        if (!grid->TakeOpenCell())
            return false;
        AddOnce(rows_, grid->DataSet());
    }
    for (Dataset *ds : rows_)
        if (Editing(*ds))
            ds->Post();
    return true;
}

void OpenEdits::Drop()
{
    for (DbGrid *grid : cells_)
        grid->DropOpenCell();
    for (Dataset *ds : rows_)
        if (Editing(*ds))
            ds->Cancel();
}

} // namespace brumeo
