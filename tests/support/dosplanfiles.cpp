#include "dosplanfiles.h"

#include "platform/text/codepage.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace brumeo::test {

namespace {

QStringList Split(const char *names)
{
    return QString::fromUtf8(names).split(u' ', Qt::SkipEmptyParts);
}

QStringList Numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << prefix + QString::number(i);
    return out;
}

QString DefaultText(const QString &name)
{
    if (name.startsWith(u'$'))
        return QString();
    if (name.startsWith(u'?'))
        return QStringLiteral("false");
    return QStringLiteral("0");
}

QString BareName(const QString &name)
{
    return name.startsWith(u'$') || name.startsWith(u'?') ? name.mid(1) : name;
}

// A record followed by its sub-records, padded with empty ones to count.
QStringList WithRows(const DosRecord &head, const std::vector<DosRecord> &rows,
                     const DosLayout &rowLayout, int count)
{
    EXPECT_LE(static_cast<int>(rows.size()), count) << "too many rows for the record";
    QStringList lines = head.Lines();
    for (int i = 0; i < count; ++i)
        lines << (i < static_cast<int>(rows.size()) ? rows[i] : DosRecord(rowLayout)).Lines();
    return lines;
}

} // namespace

const DosLayout &DosLayout::House()
{
    static const DosLayout layout{Split("$ID $Namn YtaN YtaB KVarde Watt TomTemp SomTemp "
                                        "CO2VaxtKons Luftbyten LuftVolym Skala $Arealtyp")};
    return layout;
}

const DosLayout &DosLayout::TimeAxis()
{
    static const DosLayout layout{Split("W M YtterTemp EgetArbete FastArbete Arbete ArbKost "
                                        "Bransle TomBransle TomCO2 SlaskYta PerLgd")};
    return layout;
}

const DosLayout &DosLayout::EAPrice()
{
    static const DosLayout layout{Split("Period Bransle El CO2Pris TraktorKost Karbete Parbete "
                                        "SpArbete1 SpArbete2 SpArbete3 SkArbete")};
    return layout;
}

const DosLayout &DosLayout::Crop()
{
    static const DosLayout layout{
        Split("$IDK $Namn $MGKod $KrukTyp SistaOmg Sista KulturTyp ?ArealMinskn $RutRub1 $RutRub2 "
              "$RutRub3 $ArbTyp1 $ArbTyp2 $ArbTyp3 $Maskintyp LastRef RelAvk SkArb Lon AntPerLada "
              "Krukor Jord Godsel CO2 Kemikal Material MaskinK Emballage Frakt Forsaljning Diverse "
              "LastL OmgAnt SistaOdl Snabbast SommarOkn UtvStdAvik StraffPris AntPerBratt")};
    return layout;
}

const DosLayout &DosLayout::WorkRow()
{
    static const DosLayout layout{
        Split("$IDK RadNr RefRad $Mom Yta NatTemp DagTemp Skord Ettor Timmar Passning SkPrest "
              "RutArb1 RutArb2 RutArb3 Maskin1 Svinn AktAntal Reserv2 $ArealTyp PPM BelW BelTim "
              "CO2Tim $KostSats")};
    return layout;
}

const DosLayout &DosLayout::LightRow()
{
    static const DosLayout layout{Split("Vecka tim1 tim2 CO2tim1 CO2tim2 ppm1 ppm2")};
    return layout;
}

const DosLayout &DosLayout::Batch()
{
    static const DosLayout layout{
        Split("$IDK $ID OmgNr $IDP KNr - TmSStart TmSSlut TmSBel1b TmSBel1s TmSBel2b "
              "TmSBel2s TmSDel1 TmSDel2")
        + Numbered(QStringLiteral("Slot"), 16)
        + Split("ArealSummaPer IntaktExt NoSoldInPer $ModerMat AntalSticklingar ResSingle")
        + Numbered(QStringLiteral("?Till"), 16)
        + Split("Prev NextX Antal Utfall Plantor Pris1 Pris2 Proc1 Intakt Arbete BransleKost "
                "BelysKost CO2Kost MaskinKost DrKapKost EmbKost FraktKost DivforsKost ForsKost "
                "TB NettoTB BruttoTB IngLager UtgLager ArealSummaN ArbetsSumma BransleSumma "
                "RelAvk BelysnKWH MarknMin MarknMax LPAntal Reduced_cost ArealSummaB StartAnt "
                "?PrisOK ?Changed ?EgnaPlant ?IntSell ?ArealOK")};
    return layout;
}

const DosLayout &DosLayout::BatchRow()
{
    static const DosLayout layout{Split("- RadNr RefRad TmSTPkt")};
    return layout;
}

const DosLayout &DosLayout::BatchRowGroup()
{
    static const DosLayout layout{Split("$IDK $ID OmgNr RadNr RefRad TmSTPkt")};
    return layout;
}

const DosLayout &DosLayout::Template()
{
    static const DosLayout layout{
        Split("$IDK $ID OmgNr $IDP KNr - Start Slut Bel1b Bel1s Bel2b Bel2s Del1 Del2")
        + Numbered(QStringLiteral("Slot"), 16)
        + Split("Antal Utfall Plantor Proc1 ?EgnaPlant ?IntSell ?ArealOK MarknMin MarknMax "
                "Skapad ResI2 $Reserv")};
    return layout;
}

const DosLayout &DosLayout::TemplateRow()
{
    static const DosLayout layout = [] {
        QStringList names = Split("RadNr RefRad -");
        for (int i = 1; i <= 40; ++i)
            names << QStringLiteral("Frm%1").arg(i) << QStringLiteral("Tom%1").arg(i)
                  << QStringLiteral("Vec%1").arg(i);
        names << QStringLiteral("Tid") << QStringLiteral("Svinn");
        return DosLayout{names};
    }();
    return layout;
}

DosRecord::DosRecord(const DosLayout &layout,
                     std::initializer_list<std::pair<QString, QVariant>> values)
    : layout_(&layout)
{
    for (const QString &name : layout.Lines)
        lines_ << DefaultText(name);
    for (const auto &[name, value] : values)
        Set(name, value);
}

DosRecord &DosRecord::Set(const QString &name, const QVariant &value)
{
    for (int i = 0; i < layout_->Size(); ++i)
        if (BareName(layout_->Lines[i]) == name) {
            lines_[i] = DosValueText(value);
            return *this;
        }
    ADD_FAILURE() << "no line named " << name.toStdString() << " in the layout";
    return *this;
}

DosRecord &DosRecord::SetLine(int line, const QString &text)
{
    lines_[line - 1] = text;
    return *this;
}

QStringList DosCrop::Lines() const
{
    QStringList lines = WithRows(Crop, Work, DosLayout::WorkRow(), 10);
    for (int i = 0; i < 12; ++i)
        lines << (i < static_cast<int>(Lights.size()) ? Lights[i]
                                                      : DosRecord(DosLayout::LightRow()))
                     .Lines();
    EXPECT_LE(Lights.size(), 12u) << "too many lighting rows";
    return lines;
}

QStringList DosBatch::Lines() const
{
    return WithRows(Batch, Rows, DosLayout::BatchRow(), 10);
}

QStringList DosTemplate::Lines() const
{
    return WithRows(Template, Rows, DosLayout::TemplateRow(), 10);
}

QStringList EmptyCrop()
{
    return DosCrop{DosRecord(DosLayout::Crop())}.Lines();
}

QStringList EmptyBatch()
{
    return DosBatch{DosRecord(DosLayout::Batch())}.Lines();
}

QStringList EmptyTemplate()
{
    return DosTemplate{DosRecord(DosLayout::Template())}.Lines();
}

QStringList DosProduct::Lines() const
{
    QStringList lines{Kod, Namn, Enhet, MarketPenalty, StickLagerTid};
    for (const DosPriceLine &p : Prices) {
        QStringList fields{QString::number(p.Year), QString::number(p.Period)};
        for (double v : {p.P1, p.P2, p.Mgd1, p.Mgd2, p.MinRes, p.MaxRes})
            fields << DosValueText(v);
        lines << fields.join(u' ');
    }
    return lines;
}

DosFile &DosFile::Add(const QString &line)
{
    lines_ << line;
    return *this;
}

DosFile &DosFile::Add(const QStringList &lines)
{
    lines_ << lines;
    return *this;
}

DosFile &DosFile::Truncate(int count)
{
    while (lines_.size() > count)
        lines_.removeLast();
    return *this;
}

QByteArray DosFile::Bytes() const
{
    QByteArray out;
    for (const QString &line : lines_)
        out += ToOem850(line) + "\r\n";
    return out;
}

void DosFile::Save(const QString &path) const
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(Bytes());
}

QString DosValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

} // namespace brumeo::test
