#include "shell/cadastros/cadastrossimples.h"

#include "shell/framework/bindings.h"
#include "shell/framework/controles.h"
#include "core/dados/dataset.h"
#include "core/base/erros.h"
#include "shell/janelas/cadastropadrao.h"
#include "shell/janelas/janelaspadrao.h"
#include "shell/framework/acoes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

void negritoSublinhado(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    f.setUnderline(true);
    w->setFont(f);
}

void montarCampos(const TDefinicaoCadastro &def, TFCadastroPadrao &j)
{
    auto *g = new QGridLayout(j.PainelSuperior);
    int linha = 0;
    for (const TCampoCadastro &c : def.Campos) {
        if (c.TipoCampo == TCampoCadastro::Booleano) {
            auto *box = new QCheckBox(c.Titulo, j.PainelSuperior);
            box->setObjectName(QStringLiteral("chk") + c.Coluna);
            new CheckBinding(box, j.DSTabela, c.Coluna);
            if (c.TituloNegrito)
                negritoSublinhado(box);
            g->addWidget(box, linha++, 1);
            continue;
        }
        auto *l = new QLabel(c.Titulo, j.PainelSuperior);
        QWidget *w = nullptr;
        TOpcoesC *opcoes = nullptr;
        if (c.TipoCampo == TCampoCadastro::Combo) {
            auto *cb = new TDBComboBoxC(j.PainelSuperior);
            cb->setEditable(false);
            cb->addItems(c.Itens);
            cb->setDataSource(j.DSTabela);
            cb->setDataField(c.Coluna);
            w = cb;
            opcoes = cb;
        } else if (c.TipoCampo == TCampoCadastro::Memo) {
            auto *m = new TDBMemoC(j.PainelSuperior);
            m->setDataSource(j.DSTabela);
            m->setDataField(c.Coluna);
            w = m;
            opcoes = m;
        } else {
            auto *e = new TDBEditC(j.PainelSuperior);
            e->setDataSource(j.DSTabela);
            e->setDataField(c.Coluna);
            if (c.Tamanho > 0)
                e->setMaxLength(c.Tamanho);
            e->_03SomenteNumeros = c.SomenteNumeros;
            e->_04VerificaDuplicado = c.VerificaDuplicado;
            w = e;
            opcoes = e;
        }
        w->setObjectName(QStringLiteral("edt") + c.Coluna);
        w->setEnabled(c.Habilitado);
        opcoes->set_02Titulo(l);
        opcoes->set_01Obrigatorio(c.Obrigatorio);
        // After the required flag, which styles (or unstyles) the caption itself.
        if (c.TituloNegrito)
            negritoSublinhado(l);
        g->addWidget(l, linha, 0);
        g->addWidget(w, linha++, 1);
    }
    g->setRowStretch(linha, 1);
    g->setColumnStretch(1, 1);
    if (!def.BotoesNavegacao)
        j.MostrarNavegacao = false;
}

// A module whose lookup list leaves the control enabled or disabled as its window set it.
class TModuloListaSemHabilitar : public TModuloCadastro
{
public:
    using TModuloCadastro::TModuloCadastro;
    void Lista(TDBLookupComboBoxC *LCLista) override
    {
        const bool habilitado = !LCLista->testAttribute(Qt::WA_Disabled);
        TModuloCadastro::Lista(LCLista);
        LCLista->setEnabled(habilitado);
    }
};

TModuloCadastro &modulo(TModuloCadastro *&m, const TDefinicaoCadastro &def)
{
    // Kept for the whole run, like the data modules they hold.
    if (!m)
        m = def.ListaHabilitaControle ? new TModuloCadastro(DescricaoDe(def))
                                      : new TModuloListaSemHabilitar(DescricaoDe(def));
    return *m;
}

} // namespace

DescricaoCadastro DescricaoDe(const TDefinicaoCadastro &def)
{
    DescricaoCadastro d;
    d.Modulo = def.Modulo;
    d.Tabela = def.Tabela;
    d.CampoCodigo = def.CampoCodigo;
    d.Entidade = def.Modulo;
    d.SqlLista = def.SqlLista;
    d.SqlRegistro = def.SqlTab;
    d.SqlPesquisa = def.SqlPesquisa;
    d.SqlLookup = def.SqlLookup;
    d.CampoLookup = def.ColunaLookup;
    for (const TColunaLista &c : def.ColunasLista) {
        FieldMeta m;
        m.name = c.Coluna;
        m.label = c.Titulo;
        d.Campos << m;
    }
    d.TituloLista = def.CaptionLista;
    d.TituloCadastro = def.CaptionCadastro;
    d.TituloPesquisa = def.CaptionPesquisa;
    d.TituloHistorico = def.CaptionHistorico;
    d.MensagemFalhaExclusao = QStringLiteral("Não Foi Possível Excluir o Registro Selecionado!");
    const bool porCodigo = def.ColunaHistorico == def.CampoCodigo;
    CompletarDescricao(
        d, [def](TFCadastroPadrao &j, TModuloCadastro &) { montarCampos(def, j); }, def.ColunaHistorico,
        porCodigo ? 8 : 60);
    // Registers reached only through their search have no list or history window.
    if (!def.TemLista)
        d.CriarLista = nullptr;
    if (!def.TemHistorico)
        d.CriarHistorico = nullptr;
    return d;
}

TModuloCadastro &ModuloCidade()
{
    static TModuloCadastro *m = nullptr;
    return modulo(m, DefinicaoCidade());
}
TModuloCadastro &ModuloRegimeTributario()
{
    static TModuloCadastro *m = nullptr;
    return modulo(m, DefinicaoRegimeTributario());
}
TModuloCadastro &ModuloCargo()
{
    static TModuloCadastro *m = nullptr;
    return modulo(m, DefinicaoCargo());
}
TModuloCadastro &ModuloDepartamento()
{
    static TModuloCadastro *m = nullptr;
    return modulo(m, DefinicaoDepartamento());
}
TModuloCadastro &ModuloFeriado()
{
    static TModuloCadastro *m = nullptr;
    return modulo(m, DefinicaoFeriado());
}
TModuloCadastro &ModuloIdentificacao()
{
    static TModuloCadastro *m = nullptr;
    return modulo(m, DefinicaoIdentificacao());
}

void LocateDepartamento(TModuloCadastro &modulo, QLineEdit *edit)
{
    guarded(modulo.Modulo(), modulo.Tabela(), QStringLiteral("LocateDepartamento"), [&] {
        modulo.CriarDM();
        DataSet *l = modulo.DM()->QListaLoockup;
        if (!l->isActive())
            l->open();
        l->locate(QStringLiteral("descricao"), edit->text(), LocateCaseInsensitive | LocatePartialKey);
    });
}

void SelecionarTodosCheckbox(TModuloCadastro &modulo, QCheckBox *check)
{
    guarded(modulo.Modulo(), modulo.Tabela(), QStringLiteral("SelecionarTodosCheckbox"), [&] {
        modulo.CriarDM();
        DataSet *l = modulo.DM()->QListaLoockup;
        if (!l->isActive())
            l->open();
        l->clearFilter();
        const bool marcado = check->isChecked();
        {
            // One pass: the grids and lookups on the list hear of it once, at the end.
            DataSetBulk lote(*l);
            for (int linha = 1; linha <= l->recordCount(); ++linha) {
                l->moveTo(linha);
                l->edit();
                l->setValue(QStringLiteral("marcador"), marcado);
                l->post();
            }
            l->first();
        }
    });
}

int PesquisarCodigo(TModuloCadastro &modulo)
{
    QLineEdit resposta;
    modulo.Pesquisa(&resposta, modulo.CampoCodigo());
    return resposta.text().toInt();
}

void RegistrarCadastrosSimples()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::CidadeChamaLista, [](QWidget *) { ModuloCidade().ChamaLista(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::CargoChamaLista, [](QWidget *) { ModuloCargo().ChamaLista(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::DepartamentoChamaLista,
                                    [](QWidget *) { ModuloDepartamento().ChamaLista(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::FeriadoChamaLista, [](QWidget *) { ModuloFeriado().ChamaLista(); });
    Acoes::Registrar<Acoes::PesquisaLookup>(Acoes::CidadePesquisa,
                                            [](QWidget *) { return PesquisarCodigo(ModuloCidade()); });
    Acoes::Registrar<Acoes::PesquisaLookup>(Acoes::RegimeTributarioPesquisa,
                                            [](QWidget *) { return PesquisarCodigo(ModuloRegimeTributario()); });
}
