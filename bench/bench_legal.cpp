// Legal files at the sizes people meet: reading a 100,000-line AFD of Portaria 1510 (about
// three and a half years of one clock) and writing an ACJEF of 30,000 detail lines.
// Prints lines per second for each.
#include "collection/legal/kpponto.h"
#include "core/base/processos.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLinhasAfd = 100000;
constexpr int kDetalhesAcjef = 30000;
constexpr int kRepeticoes = 5;

// Pads the number with leading zeros to the field width, so Campo(7, 2) gives "07"; a longer
// number is kept whole, not cut.
QByteArray Campo(qint64 v, int largura)
{
    return QByteArray::number(v).rightJustified(largura, '0');
}

QByteArray MontarAfd()
{
    QByteArray out;
    // Reserves about 40 bytes a line up front so the buffer does not keep regrowing; a punch line
    // is 36 bytes with its CRLF.
    out.reserve(kLinhasAfd * 40);
    out += "000000000" "1" "1" "12345678000190" "000000000000" + QByteArray("Padaria S\xE3o Jo\xE3o").leftJustified(150)
           + "00004003650006781" "01012021" "30062024" "01072024" "0830\r\n";
    out += "000000001" "2" "01012021" "0800" "1" "12345678000190" "000000000000"
           + QByteArray("Padaria S\xE3o Jo\xE3o").leftJustified(150) + QByteArray("Rua das Flores, 100").leftJustified(100)
           + "\r\n";
    // Starts at 1 because the employer line already carries NSR 1, so the first body line gets 2.
    int nsr = 1;
    int n3 = 0, n5 = 0;
    // Header, employer, trailer and one employee registration per 200 punches.
    const int corpo = kLinhasAfd - 3;
    for (int i = 0; i < corpo; ++i) {
        ++nsr;
        // Forty lines per day, 28 days per month (1,120 lines) and 12 months per year (13,440
        // lines); for example, i = 13,440 gives day 01, month 01, year 2022.
        const int dia = 1 + (i / 40) % 28;
        const int mes = 1 + (i / 1120) % 12;
        const int ano = 2021 + i / 13440;
        const QByteArray data = Campo(dia, 2) + Campo(mes, 2) + Campo(ano, 4);
        // Every 200th body line (i = 199, 399, …) is an employee registration, 500 in all. The
        // rest are punches, 99,497 in all.
        if (i % 200 == 199) {
            out += Campo(nsr, 9) + "5" + data + "0700" "I" + Campo(10000000000LL + i, 12)
                   + QByteArray("Funcion\xE1rio ").append(QByteArray::number(i)).leftJustified(52) + "\r\n";
            ++n5;
        } else {
            // Hour is i % 24 and minute is i % 60, so i = 75 gives "0315". The PIS cycles through
            // 40 values.
            out += Campo(nsr, 9) + "3" + data + Campo((i % 24) * 100 + i % 60, 4) + Campo(10000000000LL + i % 40, 12)
                   + "\r\n";
            ++n3;
        }
    }
    // The trailer repeats the counts kept in the loop, with zero for the record types the file
    // never writes.
    out += "999999999" + Campo(1, 9) + Campo(n3, 9) + Campo(0, 9) + Campo(n5, 9) + "9\r\n";
    return out;
}

// Each detail line points through Campo06 at one of the ten schedule codes written above, and each
// PIS covers 30 consecutive detail lines. The moduli 7, 5 and 11 mix filled and empty fields.
void PreencherAcjef(TPonto_ACJEF &w)
{
    auto &c = w.Cabecalho();
    c.Campo03 = "1";
    c.Campo04 = "12345678000190";
    c.Campo06 = QStringLiteral("Padaria São João");
    c.Campo07 = "01012024";
    c.Campo08 = "31012024";
    c.Campo09 = "01022024";
    c.Campo10 = "0830";
    for (int h = 1; h <= 10; ++h) {
        auto *r = w.Registro2().New();
        r->Campo03 = QString::number(h);
        r->Campo04 = "0800";
        r->Campo05 = "1200";
        r->Campo06 = "1300";
        r->Campo07 = "1700";
    }
    w.Registro3().reserve(kDetalhesAcjef);
    for (int i = 0; i < kDetalhesAcjef; ++i) {
        auto *d = w.Registro3().New();
        d->Campo03 = QString::number(10000000000LL + i / 30);
        d->Campo04 = QStringLiteral("%1").arg(1 + i % 28, 2, 10, QChar(u'0')) + QStringLiteral("012024");
        d->Campo05 = "0758";
        d->Campo06 = QString::number(1 + i % 10);
        d->Campo07 = "0800";
        d->Campo08 = i % 7 ? "0000" : "0100";
        d->Campo09 = i % 5 ? "" : "0130";
        d->Campo10 = i % 5 ? "" : "5000";
        d->Campo11 = i % 5 ? " " : "D";
        d->Campo21 = i % 11 ? "" : "0015";
        d->Campo22 = i % 11 ? " " : "-";
        d->Campo23 = "0000";
    }
}

} // namespace

int main()
{
    AjustarAlocador(); // as the program does
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "Não foi possível criar a pasta temporária.\n");
        return 1;
    }
    qputenv("PRONTIVEX_HOME", dir.path().toLocal8Bit());

    const QString afd = dir.filePath("AFD.txt");
    {
        QFile f(afd);
        if (!f.open(QIODevice::WriteOnly) || f.write(MontarAfd()) < 0) {
            std::fprintf(stderr, "Não foi possível gravar o AFD de teste.\n");
            return 1;
        }
    }

    TKpPonto kp;
    kp.setPath(dir.path());

    // A value of -1 means nothing has been measured yet. The first run sets it, and later runs
    // keep the fastest.
    qint64 melhorLeitura = -1;
    int lidas = 0;
    for (int r = 0; r < kRepeticoes; ++r) {
        QElapsedTimer t;
        t.start();
        const auto modelo = kp.ProcessarArquivo_AFD(afd);
        const qint64 ns = t.nsecsElapsed();
        // The 3 counts the header, employer and trailer, which the record lists do not hold. For
        // this file that gives 99,497 + 500 + 3 = 100,000.
        lidas = 3 + modelo->Registro3().Count() + modelo->Registro4().Count() + modelo->Registro5().Count();
        melhorLeitura = melhorLeitura < 0 ? ns : std::min(melhorLeitura, ns);
    }

    qint64 melhorEscrita = -1;
    // Header, ten schedule lines, the details and the trailer: 30,012 lines.
    const int escritas = 1 + 10 + kDetalhesAcjef + 1;
    for (int r = 0; r < kRepeticoes; ++r) {
        // Filled before the timer starts, so only the save is timed.
        PreencherAcjef(kp.Ponto_ACJEF());
        QElapsedTimer t;
        t.start();
        kp.SaveFileTXT_ACJEF(QStringLiteral("ACJEF.txt"));
        const qint64 ns = t.nsecsElapsed();
        melhorEscrita = melhorEscrita < 0 ? ns : std::min(melhorEscrita, ns);
    }

    // Guards against a zero time. For example, 100,000 lines in 50 ms gives 2,000,000 lines per
    // second.
    const auto porSegundo = [](int linhas, qint64 ns) { return ns > 0 ? linhas * 1e9 / double(ns) : 0.0; };
    std::printf("Leitura do AFD 1510:   %7d linhas em %8.2f ms  -> %12.0f linhas/s\n", lidas, melhorLeitura / 1e6,
                porSegundo(lidas, melhorLeitura));
    std::printf("Gravação do ACJEF:     %7d linhas em %8.2f ms  -> %12.0f linhas/s\n", escritas, melhorEscrita / 1e6,
                porSegundo(escritas, melhorEscrita));
    return 0;
}
