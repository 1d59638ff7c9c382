#include "timekeeping/espelho/ligacaoapuracao.h"

#include "timekeeping/apuracao/rep_relatorio.h"
#include "timekeeping/relatorios/dmrep_relatorios.h"
#include "timekeeping/espelho/espelhoponto.h"
#include "timekeeping/espelho/exibirrelatorio.h"
#include "timekeeping/espelho/relatoriosapuracao.h"

#include "core/dados/conexao.h"
#include "core/relatorio/renderizador.h"
#include "core/dados/consultasql.h"
#include "timekeeping/espelho/partesrelatorio.h"

#include <QHash>
#include <QSet>

namespace espelho {

namespace {

// What every sheet of a run reads the same: the employer, the options of each parameter set
// and each employee's parameter set (the sheet follows the employee's own set, as the run
// loads it) and identifier. Read once at the run's start, not again for each of thousands, and
// only read while the sheets are laid out, on whatever thread.
struct LidosNaApuracao {
    std::shared_ptr<rel::FonteLinhas> emitente;
    QHash<int, std::pair<int, TIdentificacaoCabecalho>> funcionarios; // code -> (parameter set, PIS or CPF)
    QHash<int, OpcoesEspelho> opcoes;                 // by parameter set

    explicit LidosNaApuracao(const QSqlDatabase &db)
    {
        emitente = FonteEmitente(db);
        QSqlQuery q = ExecutarConsulta(db, QStringLiteral("select codrepfuncionario, coalesce(codrepparametros, 0), pis, "
                                                          "cpf from repfuncionario"),
                                       {}, QStringLiteral("Não foi possível ler os funcionários"));
        QSet<int> parametros{0}; // 0: an employee registered after the run began has none
        while (q.next()) {
            const int parametro = q.value(1).toInt();
            funcionarios.insert(q.value(0).toInt(),
                                {parametro, IdentificacaoCabecalho(q.value(2).toString(), q.value(3).toString())});
            parametros.insert(parametro);
        }
        for (const int p : std::as_const(parametros))
            opcoes.insert(p, LerOpcoesEspelho(db, p));
    }
};

// A run's printed sheets: gathered into one document for the preview, or drawn into the PDF
// of SaidaPdfEspelho(), each thread into a part of its own.
class ImpressaoDaApuracao : public TImpressaoEspelhos
{
public:
    explicit ImpressaoDaApuracao(const QSqlDatabase &db) : m_lidos(db)
    {
        m_documento.titulo = QStringLiteral("Espelho de Ponto");
        if (!SaidaPdfEspelho().isEmpty())
            m_pdf = std::make_unique<rel::GravadorPdfEmPartes>(SaidaPdfEspelho(), m_documento.titulo);
    }

    TPreparar NaThread() override
    {
        std::shared_ptr<rel::GravadorPdfEmPartes::Parte> parte;
        if (m_pdf)
            parte = m_pdf->NovaParte();
        return [this, parte](const TContextoEspelho &c) -> TEntrega {
            if (!c.QApuracao)
                return {};
            FolhaEspelho folha;
            folha.codrepfuncionario = c.codrepfuncionario;
            folha.dtpInicial = c.dtpInicial;
            folha.dtpFinal = c.dtpFinal;
            folha.anterior = c.saldoAnterior;
            folha.horista = c.horista;
            folha.emitente = m_lidos.emitente;
            const auto f = m_lidos.funcionarios.constFind(c.codrepfuncionario);
            const int parametro = f != m_lidos.funcionarios.cend() ? f->first : 0;
            if (f != m_lidos.funcionarios.cend())
                folha.identificacao = f->second;
            const auto o = m_lidos.opcoes.constFind(parametro);
            // Each sheet is numbered on its own: laid out apart, it reads as in one document.
            rel::Documento doc;
            PrepararEspelho(doc, true, *c.QApuracao, folha, o != m_lidos.opcoes.cend() ? *o : m_lidos.opcoes.value(0));
            if (parte) {
                const rel::GravadorPdfEmPartes::Trecho trecho = parte->Gravar(doc.todas());
                return [this, trecho] { m_pdf->Acrescentar(trecho); };
            }
            return [this, doc] { m_documento.Acrescentar(doc); };
        };
    }

    void Concluir() override
    {
        if (m_pdf)
            m_pdf->Concluir();
        else if (!m_documento.vazio())
            ExibirRelatorio(m_documento);
    }

private:
    const LidosNaApuracao m_lidos;
    rel::Documento m_documento;
    std::unique_ptr<rel::GravadorPdfEmPartes> m_pdf;
};

} // namespace

void LigarApuracao()
{
    TREP_Relatorio &r = TREP_Relatorio::Instancia();
    r.ImprimirEspelhos = [](const TPedidoEspelho &, const QSqlDatabase &db) -> std::unique_ptr<TImpressaoEspelhos> {
        return std::make_unique<ImpressaoDaApuracao>(db);
    };
    r.MostrarRelatorios = [](const TContextoFimApuracao &c) {
        if (!c.pedido)
            return;
        const TPedidoEspelho &p = *c.pedido;
        TDMREP_Relatorios *dm = TREP_Relatorio::Instancia().DM();
        const QSqlDatabase db = dm && dm->QApuracao ? dm->QApuracao->database() : DefaultConnection();
        const QList<int> funcionarios(c.processados.begin(), c.processados.end());
        OpcoesFaltaExtra opcoes;
        opcoes.chkVazio = p.saldobh;
        opcoes.edtDe = p.inicialbh;
        opcoes.edtAte = p.finalbh;
        if (p.tipo == QLatin1String("FaltaExtra") && !p.SomenteSaldo)
            opcoes.espelho_exibirapenashorastotais = ApenasHorasTotais(db, funcionarios);
        // The time sheet ("Relatorio") was shown by its printing.
        if (p.SomenteSaldo) {
            MostrarSomenteSaldo(db, p.dtpInicial, p.dtpFinal, funcionarios, opcoes);
        } else if (p.tipo == QLatin1String("FaltaExtra")) {
            MostrarFaltaExtra(db, p.dtpInicial, p.dtpFinal, funcionarios, opcoes);
        } else if (p.tipo == QLatin1String("FaltaPeriodo")) {
            MostrarFaltasPeriodo(db, p.dtpInicial, p.dtpFinal, funcionarios);
        } else if (p.tipo == QLatin1String("FaltaPeriodoSimples")) {
            MostrarFaltasPeriodoSimples(db, p.dtpInicial, p.dtpFinal, funcionarios);
        }
    };
}

} // namespace espelho
