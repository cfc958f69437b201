#include "platform/ui/uilanguage.h"

#include "platform/ui/qtswedish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace brumeo {

namespace {

bool english = false;

// Qt's own dialogs (printer, file) in Swedish: the Swedish catalogue of the
// installed Qt translations, when there is one, and our supplement for the
// texts it leaves in English.
std::unique_ptr<QTranslator> &qtSwedish()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator> &supplement()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void SetUiEnglish(bool on)
{
    english = on;
    auto &translator = qtSwedish();
    auto &extra = supplement();
    if (on) {
        for (auto *t : {&translator, &extra}) {
            if (*t)
                QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
        return;
    }
    if (!QCoreApplication::instance())
        return;
    if (!translator) {
        auto swedish = std::make_unique<QTranslator>();
        if (swedish->load(QStringLiteral("qt_sv"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(swedish.get()))
            translator = std::move(swedish);
    }
    if (!extra) {
        auto own = std::make_unique<QtSwedishSupplement>();
        if (QCoreApplication::installTranslator(own.get()))
            extra = std::move(own);
    }
}

bool UiEnglish()
{
    return english;
}

} // namespace brumeo
