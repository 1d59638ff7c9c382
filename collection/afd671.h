#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Reader of the Portaria 671 AFD: punch records (types 3 and 7) and employee changes
// (type 5), cut by their columns and trimmed, nothing validated nor converted.

struct TMarcacao671
{
    QString NSR;         // columns 1-9
    QString Tipo;        // column 10: "3" or "7"
    QString DataHoraISO; // 11-34, e.g. 2024-03-15T08:01:00-0300
    QString CPF;         // 35-46
    QString CRC;         // 47-50
};

struct TRegistro5_671
{
    QString NSR;            // 1-9
    QString Tipo;           // 10: "5"
    QString DataHoraISO;    // 11-34
    QString Operacao;       // 35
    QString CPF;            // 36-47
    QString Nome;           // 48-99, not trimmed
    QString DemaisDados;    // 100-103, not trimmed
    QString CPFResponsavel; // 104-114
};

// Owning lists; New appends an empty record and returns it.
template <class R>
class TLista671
{
public:
    R *New()
    {
        m_itens.push_back(std::make_unique<R>());
        return m_itens.back().get();
    }
    R *Items(int i) const { return m_itens.at(i).get(); }
    void SetItem(int i, std::unique_ptr<R> r) { m_itens.at(i) = std::move(r); }
    int Count() const { return int(m_itens.size()); }

private:
    std::vector<std::unique_ptr<R>> m_itens;
};
using TMarcacao671List = TLista671<TMarcacao671>;
using TRegistro5_671List = TLista671<TRegistro5_671>;

// Record cutters of one line (the line's type must be checked by the caller), from one table
// of columns per record.
void CortarMarcacao671(const QString &linha, TMarcacao671 &r);
void CortarRegistro5_671(const QString &linha, TRegistro5_671 &r);
// Columns of a whole punch record (the type-3 columns, 50) and of an employee change (114).
int LarguraMarcacao671();
int LarguraRegistro5_671();
// Last column of the CPF field of a punch record (46) and of an employee change (47).
int FimCPFMarcacao671();
int FimCPFRegistro5_671();
// Column where the date and time of every data record begin.
int InicioDataHora671();
// Column where the header's first date ("yyyy-mm-dd") begins.
constexpr int kInicioDataCabecalho671 = 207;

// Lines of the file, each cut to the longest an AFD line can be (kLimiteLinhaAFD).
QStringList LerArquivoAFD671(const QString &Arquivo);
// One record per punch line (types 3 and 7) / per type-5 line, in file order. The file is
// read line by line; only the records are kept. Raises ErroPrx when it cannot be read.
std::unique_ptr<TMarcacao671List> LerAFD671Marcacoes(const QString &Arquivo);
std::unique_ptr<TRegistro5_671List> LerAFD671Registro5(const QString &Arquivo);

// Walks the file once: every punch and type-5 line is handed over with its line number, and
// the NSR field (columns 1-9, untrimmed) and type of every other data record (types 2, 4 and 6).
struct TVisitanteAFD671
{
    std::function<void(const TMarcacao671 &, qint64 linha)> Marcacao;
    std::function<void(const TRegistro5_671 &, qint64 linha)> Registro5;
    std::function<void(QStringView nsr, QChar tipo, qint64 linha)> Outro;
};
void PercorrerAFD671(const QString &Arquivo, const TVisitanteAFD671 &v);
