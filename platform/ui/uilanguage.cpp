#include "platform/ui/uilanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace brumeo {

namespace {

bool english = false;

// Qt's own dialogs (printer, file) in Swedish: the Swedish catalogue of the
// installed Qt translations, when there is one.
std::unique_ptr<QTranslator> &qtSwedish()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void SetUiEnglish(bool on)
{
    english = on;
    auto &translator = qtSwedish();
    if (on) {
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
        translator.reset();
        return;
    }
    if (translator || !QCoreApplication::instance())
        return;
    auto swedish = std::make_unique<QTranslator>();
    if (swedish->load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(swedish.get()))
        translator = std::move(swedish);
}

bool UiEnglish()
{
    return english;
}

} // namespace brumeo
