#pragma once

// The crop and growing-template rules of one development-time data module
// (devplanrules.h describes them); one object each per module.

#include "crops/rules/croprows.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace brumeo {

class Dataset;
class TDevData;

class DevTemplateRules {
public:
    explicit DevTemplateRules(TDevData &Data) : data_(Data) {}

    void BeforeInsert(Dataset &Odl);
    void AfterInsert(Dataset &Odl);
    void AfterScroll(Dataset &Odl);
    void BeforePost(Dataset &Odl);
    void AfterPost(Dataset &Odl);
    void AfterDelete(Dataset &Odl);

private:
    TDevData &data_;
    CropKey crop_; // the crop of the template being inserted
    int rows_ = 0;
};

class DevCropRules {
public:
    explicit DevCropRules(TDevData &Data) : data_(Data) {}

    // Line-production module only.
    void BeforeInsert(Dataset &Klt);
    void AfterInsert(Dataset &Klt);
    void BeforeEdit(Dataset &Klt);
    void BeforePost(Dataset &Klt);
    void AfterPost(Dataset &Klt);
    void BeforeScroll(Dataset &Klt);
    // Both modules.
    void BeforeDelete(Dataset &Klt);
    void AfterDelete(Dataset &Klt);

    // A code for a new crop that no crop of Lane has: "NY", else "NY2",
    // "NY3" ...
    static QString PlaceholderCode(TDevData &Data, const QString &Lane);

private:
    void WriteNewCropChildren(const QString &Lane, const QString &Code);

    TDevData &data_;
    // The new crop's values, taken from the crop the dataset stood on or
    // the defaults of a lane's first crop.
    struct NewCrop {
        bool Ready = false;
        bool First = false;
        int Rnum = 0;
        QString HGrupp, IDK;
        std::vector<std::pair<const char *, QVariant>> Copied;
    } new_;
    QString codeBeforeEdit_;
    int deletedRnum_ = 0;
};

} // namespace brumeo
