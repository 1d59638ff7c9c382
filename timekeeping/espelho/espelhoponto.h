#pragma once
// The printed time sheet ("espelho de ponto") of one employee: the three templates
// frxEspelhoNovo (four punches), frxEspelhoOitoPontos (eight punches) and frxEspelhoSemanal
// (weeks with their subtotals), their variables and visibility rules, prepared over the rows
// of the time sheet as the driver reads them back (QApuracao).
//
// QApuracao: the stored time-sheet rows of one employee and period (every column of
// reprelapuracaoponto) joined with the schedule's weekday columns domingoent1 .. sabadosai4,
// horista, observacao and identificacao, ordered by employee, date and dia. The period totals
// are read from the row that holds them (the final day's).
#include "core/base/documentos.h"
#include "core/relatorio/relatorio.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class DataSet;

namespace espelho {

// What shapes the sheet: the settings row (repconfiguracao) and the parameter set in force.
struct OpcoesEspelho {
    bool imprimiroitopontosespelho = false;
    bool utilizarespelhosemanal = false;
    bool naoexibirdescricaofaltanoespelho = false;
    bool espelho_exibirapenashorastotais = false;
    bool espelho_manterfaltasextras = false;
    bool naoexbirvaloresbancohoraespelho = false;
};

// The settings row and the parameter set codrepparametros (none when 0 or not found).
OpcoesEspelho LerOpcoesEspelho(const QSqlDatabase &db, int codrepparametros);

enum class ModeloEspelho { Novo, OitoPontos, Semanal };
QString NomeModelo(ModeloEspelho modelo); // "frxEspelhoNovo", ...

// Eight punches when asked, else the weekly sheet when asked, else the standard one; an
// hourly-paid employee never gets the weekly sheet.
ModeloEspelho EscolherModelo(const OpcoesEspelho &opcoes, bool horista);

struct FolhaEspelho {
    int codrepfuncionario = 0;
    QDate dtpInicial;
    QDate dtpFinal;
    QString anterior;     // hour-bank balance before the period (ANTERIOR)
    bool horista = false; // hourly sheet: no bank figures
    // Read once for a run's many sheets; left empty, the sheet reads them itself.
    std::shared_ptr<rel::FonteLinhas> emitente;
    std::optional<TIdentificacaoCabecalho> identificacao; // "PIS: …" or "CPF: …" of the header
};

// The template with its variables and rules applied, over a copy of QApuracao's rows.
rel::Relatorio MontarEspelho(ModeloEspelho modelo, const DataSet &QApuracao, const FolhaEspelho &folha,
                             const OpcoesEspelho &opcoes);

// Prepares the employee's sheet on the template the options choose. The first report of a run
// (primeiroRelatorio) drops earlier pages; later ones are added, each numbered on its own. A run
// keeps one document for all its employees and shows it at the end (ExibirRelatorio).
void PrepararEspelho(rel::Documento &doc, bool primeiroRelatorio, const DataSet &QApuracao,
                     const FolhaEspelho &folha, const OpcoesEspelho &opcoes);

} // namespace espelho
