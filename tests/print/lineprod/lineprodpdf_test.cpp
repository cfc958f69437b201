// Each line-production printout written to PDF and read back as a reader
// finds it.

#include "print/lineprod/banoversikt.h"
#include "print/lineprod/marvotextutskrift.h"
#include "print/lineprod/odlingsoversikt.h"
#include "print/lineprod/prodprognos.h"
#include "print/lineprod/produktoversikt.h"
#include "print/lineprod/saddlistor.h"
#include "print/lineprod/statuslistor.h"
#include "tests/print/lineprod/lineprodplan.h"
#include "tests/print/printchecks.h"

#include <gtest/gtest.h>

#include <functional>

namespace brumeo {
namespace {

using test::LineProdPlan;

// Each case prints into a fresh plan, turns the recorded document into a PDF and checks that the
// words read back are all there and that no text was cut.
TEST(LineProdPrintoutsAsPdf, ShowTheirTitlesHeadingsAndFigures)
{
    // One printout per row: the PDF file name under the program folder, the call that prints into
    // the form, and the words its text must contain.
    const struct {
        const char *file;
        std::function<void(TUtskrifter &)> print;
        std::vector<const char *> words;
    } cases[] = {
        {"salista.pdf",
         [](TUtskrifter &f) {
             // "1 234" traces to the batch in the loop below: 123.44 thousand plants is 123 440,
             // and at the crop's 100 a tray that gives 1 234.4, shown as 1 234.
             SaddListaMarvoKlt(f, QStringLiteral("2011-05"), QStringLiteral("alla"), 0, false, 0,
                               true);
         },
         {"Sålista alla", "2011-05", "Kultur", "måndag", "söndag", "SALLATSKRUKA", "1 234"}},
        {"salistaprodukt.pdf",
         [](TUtskrifter &f) {
             SaddListaMarvoProd(f, QStringLiteral("2011-05"), QStringLiteral("2011-05"), 0, false,
                                0, true);
         },
         {"Sålista översikt vecka", "Produkt", "KRUKSAL", "1 234"}},
        {"saddoversikt.pdf",
         [](TUtskrifter &f) {
             SaddOversikt(f, QStringLiteral("2011-05"), QStringLiteral("2011-06"),
                          QStringLiteral("1"), 0, false, 0, true);
         },
         {"Såddöversikt bana 1", "Vecka", "lördag", "Summa", "SALLATSKRUKA", "1 234"}},
        {"skordeoversikt.pdf",
         [](TUtskrifter &f) {
             SkordeOversikt(f, QStringLiteral("2011-10"), QStringLiteral("2011-11"),
                            QStringLiteral("1"), 0, false, 0, true);
         },
         {"Skördeöversikt bana 1", "SALLATSKRUKA", "1 234", "123 440"}},
        {"produktoversikt.pdf",
         [](TUtskrifter &f) {
             ProduktOversikt(f, QStringLiteral("2011-10"), QStringLiteral("2011-11"),
                             QStringLiteral("KRUKSAL"), 0, false, 0, true, false);
         },
         {"Skördeöversikt Krukad sallat", "prognos", "Avvikelse", "Krukor", "Lådor", "123 440"}},
        {"banutnyttjande.pdf",
         [](TUtskrifter &f) {
             OdlingsOversikt(f, QStringLiteral("2011-10"), QStringLiteral("2011-11"), 0, false, 0,
                             true);
         },
         {"Banutnyttjande", "bana", "KRUKSAL"}},
        {"prodprognosvecka.pdf",
         [](TUtskrifter &f) {
             // "10 287" is 123 440 plants over the product's 12 a box, 10 286.7, rounded.
             ProdPrognosVecka(f, QStringLiteral("2011-11"), QStringLiteral("2011-11"), 0, false, 0,
                              true);
         },
         {"Produktionsprognos vecka 2011-11", "prognos", "Avvikelse", "Krukad sallat", "123 440",
          "10 287", "SALLATSKRUKA"}},
        {"prodprognoslista.pdf",
         [](TUtskrifter &f) {
             ProdPrognosLista(f, QStringLiteral("2011-10"), QStringLiteral("2011-12"),
                              QStringLiteral("KRUKSAL"), 0, false, 0, true);
         },
         // The crop code is wider than its column even at the readable size:
         // its heading goes on over two lines.
         {"Produktionsprognos KRUKSAL", "2011-065 - 2011-085", "Lådor/dag", "SALLATSKR\n", "UKA",
          "123 440", "10 287", "Vecka"}},
        {"planstatus.pdf",
         [](TUtskrifter &f) { PlanStatus(f, QStringLiteral("2011-036"), 0, false, 0, true); },
         {"Planeringsstatus", "Lp-låst", "Plan till", "Sista omgång", "SALLATSKRUKA", "B1"}},
        {"kulturoversikt.pdf", [](TUtskrifter &f) { KulturOversikt(f, 0, false, 0, true); },
         {"Kulturöversikt", "Första omg", "/brätt", "SALLATSKRUKA", "konv"}},
        {"produktoversikt2.pdf",
         [](TUtskrifter &f) { MarvoProduktOversikt(f, 0, false, 0, true); },
         {"Produktöversikt", "Beskrivning", "KRUKSAL", "Krukad sallat", "B1"}},
        {"kommentarer.pdf", [](TUtskrifter &f) { MarvoTextUtskrift(f, 0, true); },
         {"Kommentarer för bana 1", "Bankommentar:", "Kulturer:", "SALLATSKRUKA"}},
    };
    // A new plan per case, so the recorder holds only this case's document and its PDF has a file
    // of its own.
    for (const auto &c : cases) {
        LineProdPlan f;
        f.Lane(QStringLiteral("1"));
        // The product gets 12 a box and the crop 100 a tray; the expected figures in the table are
        // derived from these two counts and from the batch's 123.44.
        f.Product(QStringLiteral("KRUKSAL"), 12, QStringLiteral("Krukad sallat"));
        f.Crop(QStringLiteral("1"), QStringLiteral("SALLATSKRUKA"), 100);
        f.Batch("1", "SALLATSKRUKA", "KRUKSAL", "2011-032", "2011-076", 123.44);
        // Lane 1 is made the header's current lane before printing; the titles expect "bana 1".
        f.plan.Header().AktHusGrupp = QStringLiteral("1");
        c.print(*f.form);
        // The PDF is written under the fixture's temporary program folder, so no file outlives the
        // plan.
        const QString text = test::PdfText(f.Doc(), f.programFolder.file(QString::fromLatin1(c.file)));
        // Stops at an empty text, because every word check after it would fail without telling
        // anything more.
        ASSERT_FALSE(text.isEmpty()) << c.file;
        // On a miss the file, the word and the whole text read back are printed.
        for (const char *word : c.words)
            EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << c.file << ": " << word << "\n"
                                                                << text.toStdString();
        // Nothing may come back from CutTexts; any texts it finds are joined with '|' in the
        // failure message.
        EXPECT_TRUE(test::CutTexts(f.Doc()).isEmpty())
            << c.file << ": " << test::CutTexts(f.Doc()).join('|').toStdString();
    }
}

} // namespace
} // namespace brumeo
