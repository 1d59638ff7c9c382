/*
 * Implements an employee's fingerprint register: its descriptor, a module that reads fingers
 * through CIDBio and checks them against stored templates, and the registration of the list
 * routines. CapturarDigital and DigitalCadastrada each pair CIDBio::Init with a scoped Terminate,
 * so after Init returns the reader is closed on every return and during exception unwinding.
 * VerificarDigital is the save check. It reads the brand and the template from the edited row,
 * then asks DigitalCadastrada for a match, leaving out the row's own code. ModuloREP_Biometria
 * builds the module on first use, and RegistrarBiometria routes the employee window's list actions
 * to it.
 */
#include "devices/janelas/rep_biometria.h"

#include "core/base/erros.h"
#include "core/base/interacao.h"
#include "core/dados/consultasql.h"
#include "devices/biometria/cidbio.h"
#include "devices/janelas/cadastrorep_biometria.h"
#include "shell/acoes/acoes.h"
#include "shell/janelas/janelaspadrao.h"

#include <QBuffer>
#include <QSqlQuery>

// A function-local static, built once, so every caller shares the same descriptor. Both queries
// filter on the parent employee, so a record is read only under its own employee. Only SqlRegistro
// also fetches dig. The employee code column is hidden in the list.
const TDescricaoCadastro &DescricaoBiometria()
{
    static const TDescricaoCadastro d{
        .Nomes = {"cFuncoesModuloREP_Biometria", "TDMREP_Biometria", "QListaREP_Biometria", "DSListaREP_Biometria",
                  "TabREP_Biometria", "", "", "", "", "", "TFListaREP_Biometria", "TFCadastroREP_Biometria", "", ""},
        .Modulo = "Biometria", .Tabela = "repbiometriafuncionario", .CampoCodigo = "codrepbiometriafuncionario",
        .CampoPai = "codrepfuncionario", .Titulo = "Biometria",
        .SqlLista = "select codrepbiometriafuncionario, codrepfuncionario, digital, modelo from "
                    "repbiometriafuncionario where codrepfuncionario = :codrepfuncionario",
        .SqlRegistro = "select codrepbiometriafuncionario, codrepfuncionario, digital, modelo, dig from "
                       "repbiometriafuncionario where codrepbiometriafuncionario = :codrepbiometriafuncionario "
                       "and codrepfuncionario = :codrepfuncionario",
        .Colunas = {{"codrepbiometriafuncionario", "Código"},
                    {.name = "codrepfuncionario", .label = "Cód. Funcionário", .visible = false},
                    {.name = "digital", .label = "Digital", .width = 30},
                    {"modelo", "Marca"}},
        .MensagemFalhaExclusao = "Não Foi Possível Excluir O Registro Selecionado!",
    };
    return d;
}

TModuloREP_Biometria::TModuloREP_Biometria(TJanelasCadastro janelas, const QSqlDatabase &db)
    : TModuloCadastro(DescricaoBiometria(), std::move(janelas), db)
{
}

// Turns a reader status code into an alert. The code is narrowed to qint8 for GetErrorMessage, and
// if that throws ErroPrx the alert shows the prefix with no text.
void TModuloREP_Biometria::erroLeitor(int codigo)
{
    QString mensagem;
    try {
        CIDBio::GetErrorMessage(qint8(codigo), mensagem);
    } catch (const ErroPrx &) {
        mensagem.clear();
    }
    MostrarAlerta(QStringLiteral("Erro no leitor: ") + mensagem, TAPressioneESC);
}

// Returns a null image for a non-positive size or for a buffer shorter than largura × altura;
// extra bytes are ignored. Rows are copied one at a time because QImage pads each scan line to a
// multiple of 4 bytes. For example, a width of 258 gives 260-byte lines, so a single block copy
// would skew the picture.
QImage TModuloREP_Biometria::MontarImagemDigital(const QByteArray &imagem, int largura, int altura)
{
    if (largura <= 0 || altura <= 0 || imagem.size() < qsizetype(largura) * altura)
        return QImage();
    QImage r(largura, altura, QImage::Format_Grayscale8);
    for (int y = 0; y < altura; ++y)
        memcpy(r.scanLine(y), imagem.constData() + qsizetype(y) * largura, size_t(largura));
    return r;
}

TModuloREP_Biometria::TCaptura TModuloREP_Biometria::CapturarDigital()
{
    TCaptura c;
    const int inicio = CIDBio::Init();
    // The reader is closed whatever happens.
    struct Fim {
        ~Fim() { CIDBio::Terminate(); }
    } fim;
    // Init's result is read as a signed byte, and a negative value is an error code. The reader is
    // still closed by fim on this return.
    if (qint8(inicio) < 0) {
        erroLeitor(inicio);
        return c;
    }
    CIDBio leitor;
    QString t;
    QByteArray imagem;
    int largura = 0, altura = 0, qualidade = 0;
    // Any non-zero result is an error code. It is shown, and an empty capture is returned.
    const int r = leitor.CaptureImageAndTemplate(t, imagem, largura, altura, qualidade);
    if (r != 0) {
        erroLeitor(r);
        return c;
    }
    c.Template = t;
    c.Imagem = MontarImagemDigital(imagem, largura, altura);
    // The BMP is encoded only when the picture could be built, so Bmp stays empty for a short or
    // sizeless image even when a template was captured.
    if (!c.Imagem.isNull()) {
        QBuffer b(&c.Bmp);
        b.open(QIODevice::WriteOnly);
        c.Imagem.save(&b, "BMP");
    }
    return c;
}

// Reads the brand's rows in code order and skips ExcetoCodigo, so an edited record cannot match
// itself. With no candidates, the reader is never opened and the result is empty.
QString TModuloREP_Biometria::DigitalCadastrada(const QString &Modelo, const QString &Template, int ExcetoCodigo,
                                                bool &leitorOk)
{
    leitorOk = true;
    QSqlQuery q = ExecutarConsulta(
        database(),
        QStringLiteral("select rb.codrepbiometriafuncionario, rf.nome, rb.digital from repbiometriafuncionario rb "
                       "inner join repfuncionario rf on rf.codrepfuncionario = rb.codrepfuncionario "
                       "where rb.modelo = ? order by rb.codrepbiometriafuncionario"),
        {Modelo}, QStringLiteral("Erro ao ler as digitais cadastradas"));
    QList<QPair<QString, QString>> candidatos;
    while (q.next())
        if (q.value(0).toInt() != ExcetoCodigo)
            candidatos.append({q.value(1).toString(), q.value(2).toString()});
    if (candidatos.isEmpty())
        return QString();
    // One opening of the reader for the whole check.
    const int inicio = CIDBio::Init();
    struct Fim {
        ~Fim() { CIDBio::Terminate(); }
    } fim;
    if (qint8(inicio) < 0) {
        erroLeitor(inicio);
        leitorOk = false;
        return QString();
    }
    CIDBio leitor;
    QString nome;
    for (const auto &[candidato, digital] : candidatos) {
        int score = 0;
        // A return of 0 from MatchTemplates counts as a match, and the score is not used. The loop
        // always runs through every candidate, so with several matches the highest-coded row
        // supplies the name.
        if (leitor.MatchTemplates(digital, Template, score) == 0)
            nome = candidato; // the last match names the employee
    }
    return nome;
}

// Duplicada is cleared first, so it reads true only after a match is found. The checks run in
// order: brand, then template, then the reader comparison. Each failure shows its own alert.
bool TModuloREP_Biometria::VerificarDigital(bool *Duplicada)
{
    if (Duplicada)
        *Duplicada = false;
    DataSet *t = DM()->Tab;
    const QString modelo = t->value(QStringLiteral("modelo")).toString().trimmed();
    if (modelo.isEmpty()) {
        MostrarAlerta(QStringLiteral("Informe a Marca do Relógio!"), TAPressioneESC);
        return false;
    }
    const QString digital = t->value(QStringLiteral("digital")).toString();
    if (digital.trimmed().isEmpty()) {
        MostrarAlerta(QStringLiteral("Capture a Digital Antes de Gravar!"), TAPressioneESC);
        return false;
    }
    bool leitorOk = true;
    QString nome;
    try {
        // The row's own code, read through CampoCodigo, is the one excluded. An
        // ECIDBioIndisponivel is caught here, shown, and blocks the save.
        nome = DigitalCadastrada(modelo, digital, t->value(CampoCodigo()).toInt(), leitorOk);
    } catch (const ECIDBioIndisponivel &e) {
        MostrarAlerta(QStringLiteral("Erro no leitor: ") + e.mensagem(), TAPressioneESC);
        return false;
    }
    // erroLeitor has already shown the reader's error, so the save is refused without a second
    // message.
    if (!leitorOk)
        return false;
    if (!nome.isEmpty()) {
        if (Duplicada)
            *Duplicada = true;
        MostrarAlerta(QStringLiteral("Digital Já Cadastrada para o Funcionário(a) ") + nome + QStringLiteral(" !"),
                      TAPressioneESC);
        return false;
    }
    return true;
}

namespace {

TJanelasCadastro janelasBiometria()
{
    TJanelasCadastro j = JanelasPadrao(DescricaoBiometria());
    // CriarCadastro is replaced so the register window receives the biometric module itself. A
    // module of any other type stops through Falhar.
    j.CriarCadastro = [](TModuloCadastro &m) -> QDialog * {
        auto *b = dynamic_cast<TModuloREP_Biometria *>(&m);
        if (!b)
            Falhar(QStringLiteral("Janela de cadastro sem o seu módulo em %1.").arg(m.Modulo()));
        return new TFCadastroREP_Biometria(*b);
    };
    return j;
}

} // namespace

TModuloREP_Biometria &ModuloREP_Biometria()
{
    // Allocated once and never deleted, so the returned reference stays valid for the rest of the
    // program. It is built with the default database argument.
    static auto *m = new TModuloREP_Biometria(janelasBiometria());
    return *m;
}

void RegistrarBiometria()
{
    // The list action passes the panel, the parent code and the parent data source straight to
    // ChamaLista. The free routine ignores its widget.
    Acoes::Registrar<Acoes::ChamaListaFilho>(Acoes::BiometriaChamaLista,
                                             [](QWidget *Painel, int CodigoPai, DataSource *DSPai) {
                                                 ModuloREP_Biometria().ChamaLista(Painel, CodigoPai, DSPai);
                                             });
    Acoes::Registrar<Acoes::Rotina>(Acoes::BiometriaLiberaLista, [](QWidget *) { ModuloREP_Biometria().LiberaLista(); });
}
