#include "collection/comunicacaofuncionarios.h"

#include "collection/comunicacao.h"
#include "collection/comunicacaoajustes.h"
#include "collection/selecionafuncionario.h"
#include "core/base/errorlog.h"
#include "core/base/erros.h"
#include "core/base/funcoesuteis.h"
#include "core/base/interacao.h"
#include "core/dados/consultasql.h"
#include "core/dados/dataset.h"
#include "core/dados/metadados.h"
#include "core/dados/transacao.h"
#include "devices/model/usuariosnorelogio.h"
#include "devices/rwtech/enviafuncionario.h"
#include "devices/rwtech/textosrwtech.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/formhelpers.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <memory>

namespace cFuncoesModuloREP_Comunicacao {

namespace {

const QString kModulo = QStringLiteral("REP_Comunicacao");

QString Texto(DataSet *q, const char *campo)
{
    return q->value(QString::fromLatin1(campo)).toString();
}

// A linked employee of one clock with what its users need.
struct TVinculado {
    int cod = 0;
    QString nome, pis, cpf, matricula, barras, rfid, senha;
    bool cpfNulo = true;
    bool admin = false;
    qint64 codigonorep = 0;
    QStringList digitais;
};

// Links the picked employees not linked yet to the current clock and reads the picked linked
// ones with their templates of that modelo, in code order.
QList<TVinculado> VincularELer(const QList<int> &codigos, const QString &modelo)
{
    TDMREP_Comunicacao *dm = CriarDM();
    DataSet *q = dm->QListaREP;
    const int codrep = q->value(QStringLiteral("codrep")).toInt();
    QList<TVinculado> r;
    if (codigos.isEmpty() || codrep <= 0)
        return r;
    const QSqlDatabase db = dm->Banco();
    const QString array = ArrayCodigos(codigos);
    ExecutarConsulta(db,
                     QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                    "SELECT ?, rf.codrepfuncionario, rf.codrepfuncionario, '' FROM repfuncionario rf "
                                    "WHERE rf.codrepfuncionario = ANY (CAST(? AS integer[])) AND NOT EXISTS ("
                                    "SELECT 1 FROM vinculorepfuncionario vr WHERE vr.codrep = ? "
                                    "AND vr.codrepfuncionario = rf.codrepfuncionario)"),
                     {codrep, array, codrep}, QStringLiteral("Erro ao vincular os funcionários ao REP"));
    AtualizaSequencia(QStringLiteral("vinculorepfuncionario"), QStringLiteral("codvinculorepfuncionario"), 0, db);

    QSqlQuery l = ExecutarConsulta(
        db,
        QStringLiteral("SELECT rf.codrepfuncionario, rf.nome, rf.pis, rf.cpf, rf.matricula, rf.barras, rf.rfid, "
                       "rf.administrador, vr.senha, vr.codigonorep FROM vinculorepfuncionario vr "
                       "INNER JOIN repfuncionario rf ON rf.codrepfuncionario = vr.codrepfuncionario "
                       "WHERE vr.codrep = ? AND rf.codrepfuncionario = ANY (CAST(? AS integer[])) "
                       "ORDER BY rf.codrepfuncionario, vr.codvinculorepfuncionario"),
        {codrep, array}, QStringLiteral("Erro ao ler os funcionários vinculados ao REP"));
    QHash<int, QList<int>> posicoes;
    while (l.next()) {
        TVinculado v;
        v.cod = l.value(0).toInt();
        v.nome = l.value(1).toString();
        v.pis = l.value(2).toString();
        v.cpfNulo = l.value(3).isNull();
        v.cpf = l.value(3).toString();
        v.matricula = l.value(4).toString();
        v.barras = l.value(5).toString();
        v.rfid = l.value(6).toString();
        v.admin = l.value(7).toBool();
        v.senha = l.value(8).toString();
        v.codigonorep = l.value(9).toLongLong();
        posicoes[v.cod] << r.size();
        r << v;
    }
    if (r.isEmpty())
        return r;
    QSqlQuery b = ExecutarConsulta(db,
                                   QStringLiteral("SELECT codrepfuncionario, digital FROM repbiometriafuncionario "
                                                  "WHERE codrepfuncionario = ANY (CAST(? AS integer[])) "
                                                  "AND coalesce(modelo, '') = coalesce(?, '') ORDER BY codrepbiometriafuncionario"),
                                   {array, modelo}, QStringLiteral("Erro ao ler as digitais dos funcionários"));
    while (b.next())
        for (int i : posicoes.value(b.value(0).toInt()))
            r[i].digitais << b.value(1).toString();
    return r;
}

void AvisarSemVinculo()
{
    MostrarAlerta(QStringLiteral("Nenhum dos funcionários selecionados possui vínculo com o REP \"%1\".")
                      .arg(Texto(CriarDM()->QListaREP, "descricao")),
                  TAPressioneESC);
}

// The photos of the picked linked employees, each to its user code; a failed upload is let go.
void EnviarFotos(TDMREP_Comunicacao *dm, const QList<int> &codigos)
{
    const int codrep = dm->QListaREP->value(QStringLiteral("codrep")).toInt();
    QSqlQuery q = ExecutarConsulta(
        dm->Banco(),
        QStringLiteral("SELECT vr.codigonorep, rf.foto FROM vinculorepfuncionario vr "
                       "INNER JOIN repfuncionario rf ON rf.codrepfuncionario = vr.codrepfuncionario "
                       "WHERE vr.codrep = ? AND rf.codrepfuncionario = ANY (CAST(? AS integer[])) "
                       "AND rf.foto IS NOT NULL ORDER BY rf.codrepfuncionario"),
        {codrep, ArrayCodigos(codigos)}, QStringLiteral("Erro ao ler as fotos dos funcionários"));
    while (q.next()) {
        QByteArray foto = q.value(1).toByteArray();
        if (foto.isEmpty())
            continue;
        QBuffer buffer(&foto);
        try {
            dm->RelogioPontoC1.EnviarFotoUsuario(q.value(0).toLongLong(), &buffer);
        } catch (...) {
        }
    }
}

// Digits only; a 12-digit number loses its leading 0; zeros only are no document. Fewer than
// 11 digits are a CPF or PIS that lost its leading zeros as a number on the clock: they come
// back.
QString Documento(const QString &texto)
{
    QString d = RemoverMascara(texto);
    if (d.size() == 12 && d.startsWith(u'0'))
        d.remove(0, 1);
    if (!d.isEmpty() && std::all_of(d.cbegin(), d.cend(), [](QChar c) { return c == u'0'; }))
        return {};
    return SoDigitos(d) && d.size() < 11 ? d.rightJustified(11, u'0') : d;
}

// An RWTech password as a register value: the number without its leading zeros, none when
// it is zero; a text that is no number stays as read.
QString SenhaRWTech(const QString &senha)
{
    if (!SoDigitos(senha))
        return senha;
    int i = 0;
    while (i < senha.size() && senha.at(i) == u'0')
        ++i;
    return senha.mid(i);
}

// Whether the register's value and the clock's are one value, the register's taken as the
// clock holds it: then the register keeps its own text. Numbers (registration, card, an
// RWTech password) by their digits; an RWTech name without accents and cut to its field; a
// PIS by its digits. An RWTech clock is never told the administrator flag, so its "no" is no
// news.
bool MesmoValorNoRelogio(const QString &coluna, const QVariant &registro, const QVariant &relogio, bool controlID)
{
    if (registro.isNull())
        return false;
    if (coluna == u"administrador")
        return registro.toBool() == relogio.toBool() || (!controlID && !relogio.toBool());
    const QString r = registro.toString();
    const QString c = relogio.toString();
    if (r == c)
        return true;
    if (coluna == u"nome")
        return (controlID ? r : TextoNoRelogio(r, TcEnviaFuncionario::TamanhoNome)).trimmed() == c;
    if (coluna == u"pis")
        return Documento(r) == c;
    if (coluna == u"matricula" || coluna == u"rfid" || (coluna == u"senha" && !controlID))
        return !ApenasDigitos(r).isEmpty() && TCJson::Digitos(r) == TCJson::Digitos(c);
    return false;
}

const QString kOrdemAtivos = QStringLiteral(
    " ORDER BY (CASE WHEN (demitido IS NULL OR demitido = false) AND datademissao IS NULL THEN 0 ELSE 1 END), "
    "codrepfuncionario LIMIT 1");

int Primeiro(QSqlQuery q)
{
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

namespace {

void AdicionarDigital(TCTemplates &t, const QString &d)
{
    t.New()->Digital = d;
}

void AdicionarDigital(TTemplates &t, const QString &d)
{
    t.New().Digital = d;
}

// An employee as the refusal lines name him.
QString Descricao(const TVinculado &v)
{
    return QStringLiteral("%1 (código %2)").arg(v.nome.trimmed()).arg(v.cod);
}

// The fields both brands' users take from a link. An rfid that is no number is sent as 0; a
// number the clock's card field cannot hold refuses the employee (the text says why), never
// sent as another card.
template <class U>
QString PreencherUsuario(U &u, const TVinculado &v)
{
    using Rfid = decltype(u.rfid);
    u.name = v.nome;
    u.pis = v.pis;
    u.code = decltype(u.code)(v.codigonorep);
    u.password = v.senha;
    u.admin = v.admin;
    const QString rfid = v.rfid.trimmed();
    bool ok = false;
    const qint64 numero = rfid.toLongLong(&ok);
    if (ok && numero >= 0 && numero <= qint64(std::numeric_limits<Rfid>::max()))
        u.rfid = Rfid(numero);
    else if (ok || SoDigitos(rfid))
        return QStringLiteral("o cartão %1 não cabe no relógio (de 0 a %2)")
            .arg(rfid)
            .arg(qint64(std::numeric_limits<Rfid>::max()));
    else
        u.rfid = 0;
    u.bars = v.barras;
    for (const QString &d : v.digitais)
        AdicionarDigital(u.templates, d);
    return {};
}

// Links and reads the picked employees of the current clock; false (after the message) when
// none of them is linked.
bool Vinculados(const QList<int> &Codigos, const QString &modelo, QList<TVinculado> &vinculados)
{
    if (Codigos.isEmpty() || CriarDM()->QListaREP->value(QStringLiteral("codrep")).toInt() <= 0)
        return false;
    vinculados = VincularELer(Codigos, modelo);
    if (!vinculados.isEmpty())
        return true;
    AvisarSemVinculo();
    return false;
}

void Recusar(QStringList *recusados, const TVinculado &v, const QString &motivo)
{
    if (recusados)
        *recusados << QStringLiteral("%1: %2").arg(Descricao(v), motivo);
}

} // namespace

void MontarUsuariosControlID(const QList<int> &Codigos, TCUsuarios &Lista, QStringList *Recusados,
                             QList<int> *Funcionarios)
{
    Lista.Clear();
    if (Funcionarios)
        Funcionarios->clear();
    QList<TVinculado> vinculados;
    if (!Vinculados(Codigos, QString(), vinculados))
        return;
    // The clock keys its users by the CPF (Portaria 671) or the PIS: a user without one goes
    // as 0, and the clock refuses the whole request.
    const bool p671 = Texto(CriarDM()->QListaREP, "portaria") == u"671";
    for (const TVinculado &v : std::as_const(vinculados)) {
        auto u = std::make_unique<TCUsuario>();
        QString motivo = PreencherUsuario(*u, v);
        u->Matricula = v.matricula.isEmpty() ? QStringLiteral("0") : v.matricula;
        if (!v.cpfNulo)
            u->CPF = RemoverMascara(v.cpf);
        bool cabe = false;
        QString::fromLatin1(TCJson::Digitos(u->Matricula.trimmed())).toLongLong(&cabe);
        if (motivo.isEmpty() && p671 && TCJson::Digitos(u->CPF) == "0")
            motivo = QStringLiteral("sem CPF cadastrado (o REP da Portaria 671 identifica o funcionário pelo CPF)");
        else if (motivo.isEmpty() && !p671 && TCJson::Digitos(u->pis) == "0")
            motivo = QStringLiteral("sem PIS cadastrado (o REP identifica o funcionário pelo PIS)");
        else if (motivo.isEmpty() && !cabe)
            motivo = QStringLiteral("a matrícula %1 não cabe no relógio").arg(v.matricula.trimmed());
        if (!motivo.isEmpty()) {
            Recusar(Recusados, v, motivo);
            continue;
        }
        Lista.Add(u.release());
        if (Funcionarios)
            *Funcionarios << v.cod;
    }
}

void MontarUsuariosRWTech(const QList<int> &Codigos, TUsuarios &Lista, QStringList *Recusados, QList<int> *Funcionarios)
{
    Lista.Clear();
    if (Funcionarios)
        Funcionarios->clear();
    QList<TVinculado> vinculados;
    if (!Vinculados(Codigos, QStringLiteral("RWTECH"), vinculados))
        return;
    const bool tcp = CriarDM()->TavinorREP1.Modelo == TcMRWTech;
    for (const TVinculado &v : std::as_const(vinculados)) {
        TUsuario u;
        QString motivo = PreencherUsuario(u, v);
        u.Matricula = v.matricula;
        // The clock keeps its users by the PIS: one of zeros names nobody, and sent it would take
        // the place of whoever the clock holds with it.
        if (motivo.isEmpty() && Documento(v.pis).isEmpty())
            motivo = QStringLiteral("sem PIS cadastrado (o REP identifica o funcionário pelo PIS)");
        // What the TCP driver's record cannot hold (PIS, code, password) would refuse the
        // whole list there; here it leaves out this employee only.
        if (motivo.isEmpty() && tcp) {
            try {
                TcEnviaFuncionario::ValidarUsuario(u);
            } catch (const EDadoRecusado &e) {
                motivo = e.Mensagem();
            }
        }
        if (!motivo.isEmpty()) {
            Recusar(Recusados, v, motivo);
            continue;
        }
        Lista.Add(u);
        if (Funcionarios)
            *Funcionarios << v.cod;
    }
}

bool SelecionaFuncionario(QList<int> &Codigos)
{
    Codigos.clear();
    bool confirmado = false;
    guarded(kModulo, QString(), QStringLiteral("SelecionaFuncionario"), [&] {
        TREP_Funcionario &funcionarios = REP_Funcionario();
        funcionarios.CriarDM();
        TFSelecionaFuncionario janela(funcionarios.DMREP_Funcionario()->DSListaLoockupREP_Funcionario,
                                      QApplication::activeWindow());
        const bool ok = janela.exec() == QDialog::Accepted || janela.FConfirmado;
        if (ok && !janela.Codigos.isEmpty()) {
            Codigos = janela.Codigos;
            confirmado = true;
        }
    });
    if (TDMREP_Funcionario *dm = REP_Funcionario().DMREP_Funcionario())
        dm->FiltrarListaLoockup({});
    return confirmado;
}

namespace {

// Beyond this many lines a message would not fit a screen; the rest are counted.
constexpr int kLinhasListadas = 20;

QString Listar(const QStringList &linhas)
{
    QString r;
    for (int i = 0; i < linhas.size() && i < kLinhasListadas; ++i)
        r += QStringLiteral("\r\n") + linhas.at(i);
    if (linhas.size() > kLinhasListadas)
        r += QStringLiteral("\r\n... e mais %1.").arg(linhas.size() - kLinhasListadas);
    return r;
}

// A clock's partial failure: logged and shown, the run goes on.
void Relatar(const QString &rotina, const QString &texto)
{
    GravarLogErro(kModulo, QString(), rotina, texto, true);
}

int Contar(const QList<bool> &aceitos)
{
    return int(aceitos.count(true));
}

// The users of a send the clock did not take (those after a failure were never tried).
QStringList NaoGravados(const TUsuarios &lista, const QList<bool> &aceitos)
{
    QStringList r;
    for (int i = 0; i < lista.Count(); ++i)
        if (i >= aceitos.size() || !aceitos.at(i))
            r << TcEnviaFuncionario::DescricaoUsuario(lista.Objects(i));
    return r;
}

// The links of the current clock take the user code each employee has there now: a user the
// clock already held keeps his own code, and the photo and the next receive must find him. A
// code beyond the link's column leaves the link as it was.
void GravarCodigosNoRelogio(TDMREP_Comunicacao *dm, const QList<int> &funcionarios, const QList<qint64> &codigos)
{
    if (funcionarios.isEmpty())
        return;
    QStringList textos;
    for (qint64 c : codigos)
        textos << QString::number(c);
    ExecutarConsulta(dm->Banco(),
                     QStringLiteral("UPDATE vinculorepfuncionario vr SET codigonorep = n.codigo FROM "
                                    "(SELECT unnest(CAST(? AS integer[])) AS funcionario, "
                                    "unnest(CAST(? AS bigint[])) AS codigo) n "
                                    "WHERE vr.codrep = ? AND vr.codrepfuncionario = n.funcionario AND n.codigo > 0 "
                                    "AND n.codigo <= 2147483647 AND vr.codigonorep IS DISTINCT FROM n.codigo"),
                     {ArrayCodigos(funcionarios), QStringLiteral("{%1}").arg(textos.join(u',')),
                      dm->QListaREP->value(QStringLiteral("codrep")).toInt()},
                     QStringLiteral("Erro ao gravar o código dos funcionários no REP"));
}

// The codes the program keeps on the current clock for people: the codes of its links and the
// employees' own codes, which a new link takes. A user put under another code never gets one.
QSet<qint64> CodigosReservados(TDMREP_Comunicacao *dm)
{
    QSqlQuery q = ExecutarConsulta(dm->Banco(),
                                   QStringLiteral("SELECT codigonorep FROM vinculorepfuncionario WHERE codrep = ? "
                                                  "AND codigonorep IS NOT NULL UNION SELECT codrepfuncionario FROM repfuncionario"),
                                   {dm->QListaREP->value(QStringLiteral("codrep")).toInt()},
                                   QStringLiteral("Erro ao ler os códigos dos funcionários no REP"));
    QSet<qint64> r;
    while (q.next())
        r.insert(q.value(0).toLongLong());
    return r;
}

// Users sent under another code than their link's: the clock holds theirs for another person,
// who stays as she is. Told, not a failure.
void AvisarRealocados(const QString &descricao, const QList<TRealocadoNoRelogio> &realocados)
{
    if (realocados.isEmpty())
        return;
    MostrarAlerta(QStringLiteral("REP \"%1\": %2 funcionário(s) cadastrado(s) com outro código, porque o relógio guarda "
                                 "outra pessoa sob o código do vínculo:%3")
                      .arg(descricao)
                      .arg(realocados.size())
                      .arg(Listar(DescreverRealocados(realocados))),
                  TAPressioneESC);
}

// An RWTech user record carries the whole user: what the clock holds is read first, and kept
// where the register has nothing for the same person (same PIS; ManterDoRelogio); of the
// register's templates only those the clock lacks are left to write. A user whose templates the
// clock does not let read gets none written (the clock keeps every template it is sent: written
// blind, one it holds would be there twice) and is named in DigitaisNaoConferidas. A user the
// clock does not hold whose code it holds for another person, or one it holds without a code,
// goes in under a free code (Realocados). A clock that answers the read with an error leaves the
// user to decide: false when he declines the send. Sending may lose what the clock keeps, so
// Enter answers "Não".
bool ManterDoRelogioRWTech(TDMREP_Comunicacao *dm, const QString &descricao, TUsuarios &lista,
                           QList<TRealocadoNoRelogio> &Realocados, QStringList &DigitaisNaoConferidas)
{
    TUsuarios noRelogio;
    TListaPIS todos;
    if (!dm->TavinorREP1.LerFuncionarios(noRelogio, todos)) {
        // False with no failure: the clock holds nobody.
        const QString falha = dm->TavinorREP1.UltimaFalha();
        return falha.isEmpty()
               || MostrarAlerta(QStringLiteral("REP \"%1\": não foi possível ler o que o relógio guarda dos funcionários "
                                               "selecionados: %2\r\nEnviados assim mesmo, eles ficam no relógio com o "
                                               "código do vínculo e com a senha e o cartão do cadastro: quem não tem senha "
                                               "ou cartão cadastrado perde os que o relógio guarda.\r\nDeseja enviar assim "
                                               "mesmo?")
                                    .arg(descricao, falha),
                                TANaoSim);
    }
    QHash<qint64, QString> ocupantes;
    for (const TUsuario &c : std::as_const(noRelogio))
        ocupantes.insert(c.code, TcEnviaFuncionario::DescricaoUsuario(c));
    TCodigosNoRelogio codigos(ocupantes, CodigosReservados(dm), TcEnviaFuncionario::MaiorCodigo);
    const auto realocar = [&](TUsuario &u) {
        if (const auto r = codigos.Realocar(u.name.trimmed(), u.code)) {
            Realocados.append(*r);
            u.code = qint32(r->Codigo);
        }
    };
    // the clock's users whose templates are read, and where each stands in the list
    TUsuarios comDigitais;
    QList<int> posicoes;
    for (int i = 0; i < lista.Count(); ++i) {
        TUsuario &u = lista.Objects(i);
        const TUsuario *mesmo = nullptr;
        for (const TUsuario &c : std::as_const(noRelogio))
            if (TCJson::Digitos(c.pis) == TCJson::Digitos(u.pis)) {
                mesmo = &c;
                break;
            }
        if (mesmo) {
            ManterDoRelogio(u, *mesmo);
            // held without a code: his link's code only where nobody else holds it
            if (mesmo->code <= 0)
                realocar(u);
            if (!u.templates.isEmpty()) {
                TUsuario lido = *mesmo;
                lido.templates.Clear();
                comDigitais.Add(lido);
                posicoes << i;
            }
            continue;
        }
        // another person under his code stays as she is: he goes in under a free one (with
        // none left, under his own, which the clock refuses)
        realocar(u);
    }
    // The vendor library writes no templates: nothing to compare.
    if (posicoes.isEmpty() || dm->TavinorREP1.Modelo != TcMRWTech)
        return true;
    dm->TavinorREP1.LerDigital(comDigitais);
    const QList<bool> lidas = dm->TavinorREP1.DigitaisLidas();
    for (int k = 0; k < posicoes.size(); ++k) {
        TUsuario &u = lista.Objects(posicoes.at(k));
        QStringList enviadas;
        for (const TTemplate &t : std::as_const(u.templates))
            enviadas << t.Digital;
        u.templates.Clear();
        if (k >= lidas.size() || !lidas.at(k)) {
            DigitaisNaoConferidas << TcEnviaFuncionario::DescricaoUsuario(u);
            continue;
        }
        QStringList doRelogio;
        for (const TTemplate &t : comDigitais.Objects(k).templates)
            doRelogio << t.Digital;
        for (const QString &d : DigitaisQueFaltam(doRelogio, enviadas, Qt::CaseInsensitive))
            u.templates.New().Digital = d;
    }
    return true;
}

} // namespace

void EnviarFuncionarios()
{
    try {
        TDMREP_Comunicacao *dm = CriarDM();
        if (!SelecionaREP())
            return;
        QList<int> codigos;
        if (!SelecionaFuncionario(codigos)) {
            MostrarAlerta(QStringLiteral("Nenhum funcionário foi selecionado para envio."), TAPressioneESC);
            return;
        }
        if (!MostrarAlerta(QStringLiteral("Deseja Enviar os Dados dos Funcionários para os REP Selecionados?"), TASimNao))
            return;
        int total = 0;
        bool algumMarcado = false;
        bool falhou = false;
        DataSet *q = dm->QListaREP;
        const QString rotina = QStringLiteral("EnviarFuncionarios");
        for (q->first(); !q->eof(); q->next()) {
            if (!q->value(QStringLiteral("marcador")).toBool())
                continue;
            algumMarcado = true;
            const QString descricao = Texto(q, "descricao");
            int enviadosAntesDaFalha = 0;
            QStringList naoGravados;
            try {
                const QString familia = ConfigurarRelogio(Texto(q, "marca"), Texto(q, "portaria"), Texto(q, "porta"));
                QStringList recusados;
                const auto avisarRecusados = [&] {
                    if (recusados.isEmpty())
                        return;
                    falhou = true;
                    Relatar(rotina, QStringLiteral("REP \"%1\": %2 funcionário(s) não enviado(s), que o relógio não pode "
                                                   "guardar:%3")
                                        .arg(descricao)
                                        .arg(recusados.size())
                                        .arg(Listar(recusados)));
                };
                if (familia == u"CONTROLID") {
                    TCUsuarios &lista = dm->RelogioPontoC1.UsuariosEnviar();
                    lista.Clear();
                    struct Limpar {
                        TCUsuarios &l;
                        ~Limpar() { l.Clear(); }
                    } limpar{lista};
                    QList<int> funcionarios;
                    MontarUsuariosControlID(codigos, lista, &recusados, &funcionarios);
                    avisarRecusados();
                    if (!lista.isEmpty()) {
                        dm->RelogioPontoC1.SincronizaFuncionario(CodigosReservados(dm));
                        AvisarRealocados(descricao, dm->RelogioPontoC1.Realocados());
                        // Those left out keep their links, and their photos go nowhere: the
                        // clock's person they were found by may be someone else.
                        QSet<const TCUsuario *> deFora;
                        QStringList motivos;
                        for (const auto &n : dm->RelogioPontoC1.NaoSincronizados()) {
                            deFora.insert(n.Usuario);
                            motivos << n.Motivo;
                        }
                        QList<int> sincronizados;
                        QList<qint64> codigosNoRelogio;
                        int i = 0;
                        for (const TCUsuario *u : lista) {
                            if (!deFora.contains(u)) {
                                sincronizados << funcionarios.at(i);
                                codigosNoRelogio << u->code;
                            }
                            ++i;
                        }
                        total += sincronizados.size();
                        GravarCodigosNoRelogio(dm, sincronizados, codigosNoRelogio);
                        EnviarFotos(dm, sincronizados);
                        if (!motivos.isEmpty()) {
                            falhou = true;
                            Relatar(rotina, QStringLiteral("REP \"%1\": %2 funcionário(s) não enviado(s), porque a pessoa "
                                                           "do relógio com o PIS ou o CPF dele(a) tem outro CPF ou PIS:%3")
                                                .arg(descricao)
                                                .arg(motivos.size())
                                                .arg(Listar(motivos)));
                        }
                    }
                } else if (familia == u"RWTECH") {
                    TUsuarios lista;
                    QList<int> funcionarios;
                    MontarUsuariosRWTech(codigos, lista, &recusados, &funcionarios);
                    avisarRecusados();
                    QList<TRealocadoNoRelogio> realocados;
                    QStringList naoConferidas;
                    if (!lista.isEmpty() && !ManterDoRelogioRWTech(dm, descricao, lista, realocados, naoConferidas)) {
                        falhou = true;
                        continue;
                    }
                    if (!naoConferidas.isEmpty()) {
                        falhou = true;
                        const QString motivo = dm->TavinorREP1.UltimaFalha();
                        Relatar(rotina, QStringLiteral("REP \"%1\": as digitais de %2 funcionário(s) não foram enviadas, "
                                                       "porque o relógio não deixou ler as que ele já guarda (enviadas sem "
                                                       "conferir, ficariam repetidas nele):%3%4")
                                            .arg(descricao)
                                            .arg(naoConferidas.size())
                                            .arg(Listar(naoConferidas),
                                                 motivo.isEmpty() ? QString()
                                                                  : QStringLiteral("\r\nFalha da leitura: ") + motivo));
                    }
                    if (!lista.isEmpty()) {
                        bool todos = false;
                        try {
                            todos = dm->TavinorREP1.EnviarFuncionario(lista);
                        } catch (...) {
                            enviadosAntesDaFalha = Contar(dm->TavinorREP1.UsuariosAceitos());
                            naoGravados = NaoGravados(lista, dm->TavinorREP1.UsuariosAceitos());
                            throw;
                        }
                        // The templates go to the users the clock took; those it refused (a
                        // full clock, a code it rejects) are counted out and named.
                        const QList<bool> aceitos = dm->TavinorREP1.UsuariosAceitos();
                        TUsuarios enviados;
                        QList<int> funcionariosEnviados;
                        QList<qint64> codigosNoRelogio;
                        for (int i = 0; i < lista.Count(); ++i)
                            if (todos || (i < aceitos.size() && aceitos.at(i))) {
                                enviados.Add(lista.Objects(i));
                                funcionariosEnviados << funcionarios.at(i);
                                codigosNoRelogio << lista.Objects(i).code;
                            }
                        total += enviados.Count();
                        GravarCodigosNoRelogio(dm, funcionariosEnviados, codigosNoRelogio);
                        QList<TRealocadoNoRelogio> realocadosEnviados;
                        for (const TRealocadoNoRelogio &r : std::as_const(realocados))
                            if (codigosNoRelogio.contains(r.Codigo))
                                realocadosEnviados << r;
                        AvisarRealocados(descricao, realocadosEnviados);
                        if (!todos) {
                            falhou = true;
                            Relatar(rotina, QStringLiteral("REP \"%1\": %2 de %3 funcionário(s) enviado(s); não foram "
                                                           "gravados pelo relógio:%4")
                                                .arg(descricao)
                                                .arg(enviados.Count())
                                                .arg(lista.Count())
                                                .arg(Listar(dm->TavinorREP1.UltimaFalha().split(QStringLiteral("\r\n")))));
                        }
                        if (!enviados.isEmpty() && !dm->TavinorREP1.EnviarDigital(enviados)
                            && !dm->TavinorREP1.UltimaFalha().isEmpty()) {
                            falhou = true;
                            Relatar(rotina, QStringLiteral("REP \"%1\": as digitais não foram todas enviadas: %2")
                                                .arg(descricao, dm->TavinorREP1.UltimaFalha()));
                        }
                    }
                }
            } catch (...) {
                falhou = true;
                total += enviadosAntesDaFalha;
                QString erro = TextoExcecaoAtual();
                if (enviadosAntesDaFalha > 0)
                    erro += QStringLiteral("\r\n%1 funcionário(s) enviado(s) antes da falha.").arg(enviadosAntesDaFalha);
                if (!naoGravados.isEmpty())
                    erro += QStringLiteral("\r\nNão gravado(s) pelo relógio:%1").arg(Listar(naoGravados));
                GravarLogErro(kModulo, QString(), rotina, QStringLiteral("Erro ao comunicar com REP %1: %2").arg(descricao, erro),
                              true);
                MostrarAlerta(QStringLiteral("Falha ao comunicar com o relógio \"%1\": \r\n%2").arg(descricao, erro),
                              TAPressioneESC);
            }
        }
        if (!algumMarcado)
            MostrarAlerta(QStringLiteral("Nenhum relógio (REP) foi selecionado para sincronização."), TAPressioneESC);
        else if (falhou)
            MostrarAlerta(QStringLiteral("Sincronização não concluída: %1 funcionário(s) sincronizado(s). Veja as "
                                         "mensagens anteriores.")
                              .arg(total),
                          TAPressioneESC);
        else if (total > 0)
            MostrarAlerta(QStringLiteral("Sincronização Concluída com Sucesso! %1 funcionário(s) sincronizado(s).").arg(total),
                          TAPressioneESC);
        else
            MostrarAlerta(QStringLiteral("Nenhum funcionário foi enviado para sincronização."), TAPressioneESC);
    } catch (...) {
        const QString erro = TextoExcecaoAtual();
        GravarLogErro(kModulo, QString(), QStringLiteral("EnviarFuncionarios"), erro, true);
        MostrarAlerta(QStringLiteral("Erro ao enviar funcionários: ") + erro, TAPressioneESC);
    }
}

TIdentificadores Identificadores(const TUsuarioRecebido &u)
{
    TIdentificadores id;
    id.PIS = Documento(u.pis);
    if (u.ControlID)
        id.CPF = Documento(u.CPF);
    if (id.CPF.isEmpty() && id.PIS.size() == 11) {
        id.CPF = id.PIS;
        id.CPFDerivado = true;
    }
    if (u.ControlID && id.PIS.isEmpty() && id.CPF.size() == 11 && !id.CPFDerivado) {
        id.PIS = id.CPF;
        id.PISDerivado = true;
    }
    id.Nome = u.name.trimmed();
    id.ControlID = u.ControlID;
    return id;
}

namespace {

// An employee a clock's user may be, as the match compares people.
struct TCandidato {
    int cod = 0;
    QString nome;
    TPessoaComparada pessoa;
};

// Employees as the clock holds them: an RWTech clock holds the name without accents and cut to
// its field.
QList<TCandidato> Candidatos(QSqlQuery q, bool controlID)
{
    QList<TCandidato> r;
    while (q.next()) {
        const QString nome = q.value(3).toString();
        r.append(TCandidato{q.value(0).toInt(), nome.trimmed(),
                            {q.value(1).toString(), q.value(2).toString(),
                             controlID ? nome : TextoNoRelogio(nome, TcEnviaFuncionario::TamanhoNome)}});
    }
    return r;
}

} // namespace

int LocalizarFuncionario(const QSqlDatabase &db, int Codrep, const TIdentificadores &id, qint64 CodigoNoRelogio)
{
    // The user as the match compares her: a document derived from the other is none.
    const TPessoaComparada usuario{id.PISDerivado ? QString() : id.PIS, id.CPFDerivado ? QString() : id.CPF, id.Nome};
    const QString porDocumento = QStringLiteral(
        "SELECT codrepfuncionario, pis, cpf, nome FROM repfuncionario WHERE regexp_replace(COALESCE(%1, ''), '[^0-9]', "
        "'', 'g') = ? OR regexp_replace(COALESCE(%2, ''), '[^0-9]', '', 'g') = ?");
    // Whom each of her documents names. One who holds another document of the same kind may be
    // another person: nothing of her is written over either (as a send writes nothing over her).
    QList<QPair<QString, TCandidato>> achados;
    if (!id.CPF.isEmpty())
        for (const TCandidato &c :
             Candidatos(ExecutarConsulta(db, porDocumento.arg(QStringLiteral("cpf"), QStringLiteral("pis")) + kOrdemAtivos,
                                         {id.CPF, id.CPF}),
                        id.ControlID))
            achados.append(qMakePair(id.CPFDerivado ? QStringLiteral("PIS") : QStringLiteral("CPF"), c));
    if (!id.PIS.isEmpty() && id.PIS != id.CPF)
        for (const TCandidato &c :
             Candidatos(ExecutarConsulta(db, porDocumento.arg(QStringLiteral("pis"), QStringLiteral("cpf")) + kOrdemAtivos,
                                         {id.PIS, id.PIS}),
                        id.ControlID))
            achados.append(qMakePair(QStringLiteral("PIS"), c));
    QStringList divergentes;
    for (const auto &[documento, c] : std::as_const(achados))
        if (DocumentoDivergente(c.pessoa, usuario))
            divergentes << QStringLiteral("%1 (código %2) tem o %3 dela e outro %4")
                               .arg(c.nome)
                               .arg(c.cod)
                               .arg(documento,
                                    documento == u"CPF" ? QStringLiteral("PIS") : QStringLiteral("CPF"));
    if (!divergentes.isEmpty())
        Falhar(divergentes.join(QStringLiteral("; ")) + QStringLiteral(": não se sabe quem ela é, e nada foi alterado"));
    if (!achados.isEmpty())
        return achados.first().second.cod;
    // The code names the employee linked under it only while she is that employee: no PIS or CPF
    // of the two differs, and where they share none, the names are the same.
    if (CodigoNoRelogio > 0)
        for (const TCandidato &c : Candidatos(
                 ExecutarConsulta(db,
                                  QStringLiteral("SELECT vr.codrepfuncionario, rf.pis, rf.cpf, rf.nome FROM vinculorepfuncionario vr "
                                                 "INNER JOIN repfuncionario rf ON rf.codrepfuncionario = vr.codrepfuncionario "
                                                 "WHERE vr.codrep = ? AND vr.codigonorep = CAST(? AS bigint) "
                                                 "ORDER BY (CASE WHEN (rf.demitido IS NULL OR rf.demitido = false) AND "
                                                 "rf.datademissao IS NULL THEN 0 ELSE 1 END), vr.codrepfuncionario"),
                                  {Codrep, CodigoNoRelogio}),
                 id.ControlID))
            if (MesmaPessoa(c.pessoa, usuario))
                return c.cod;
    if (id.CPF.isEmpty() && id.PIS.isEmpty() && !id.Nome.isEmpty()) {
        // Case folded here, not by the server, whose UPPER follows the database's locale:
        // the candidates of the same length are compared in full, accents included.
        QSqlQuery q = ExecutarConsulta(
            db,
            QStringLiteral("SELECT codrepfuncionario, btrim(nome) FROM repfuncionario WHERE char_length(btrim(nome)) = ? "
                           "ORDER BY (CASE WHEN (demitido IS NULL OR demitido = false) AND datademissao IS NULL "
                           "THEN 0 ELSE 1 END), codrepfuncionario"),
            {int(id.Nome.toUcs4().size())});
        while (q.next())
            if (q.value(1).toString().compare(id.Nome, Qt::CaseInsensitive) == 0)
                return q.value(0).toInt();
    }
    return 0;
}

namespace {

// How a reason names a column of repfuncionario; the password's value is never shown.
struct TRotuloColuna {
    const char *coluna;
    const char *rotulo;
    bool mostrarValor;
};
constexpr TRotuloColuna kRotulos[] = {
    {"matricula", "a matrícula", true}, {"barras", "o código de barras", true}, {"rfid", "o cartão", true},
    {"senha", "a senha", false},        {"pis", "o PIS", true},                 {"nome", "o nome", false},
    {"cpf", "o CPF", true},
};

// Characters a text column holds, as the catalogue gives its type ("character varying(80)");
// 0 when it has no bound.
int Largura(const InfoTabela *tabela, const QString &coluna)
{
    const ColunaTabela *c = tabela ? tabela->coluna(coluna) : nullptr;
    if (!c || c->kind != FieldKind::String)
        return 0;
    static const QRegularExpression largura(QStringLiteral("\\((\\d+)\\)"));
    return largura.match(c->tipo).captured(1).toInt();
}

// Largest value an integer column holds, by its type.
qint64 MaiorInteiro(const InfoTabela *tabela, const QString &coluna)
{
    const ColunaTabela *c = tabela ? tabela->coluna(coluna) : nullptr;
    const QString tipo = c ? c->tipo : QString();
    if (tipo == u"smallint")
        return std::numeric_limits<qint16>::max();
    if (tipo == u"integer")
        return std::numeric_limits<qint32>::max();
    return std::numeric_limits<qint64>::max();
}

// Why the register cannot take the user as the clock holds him, one reason per value: what
// the clock's reply held that could not be read, a text longer than its column or carrying a
// NUL character (which the database refuses), a code beyond the link's column. Empty when
// nothing stands in the way.
QStringList ForaDoCadastro(const QSqlDatabase &db, const TUsuarioRecebido &u,
                           const QList<QPair<QString, QVariant>> &valores, qint64 codigo)
{
    QStringList r = u.ValoresIlegiveis;
    const auto funcionario = MetadadosTabela(db, QStringLiteral("repfuncionario"));
    for (const auto &[coluna, valor] : valores) {
        if (valor.typeId() != QMetaType::QString)
            continue;
        const QString texto = valor.toString();
        QString rotulo = coluna;
        bool mostrar = false;
        for (const TRotuloColuna &c : kRotulos)
            if (coluna == QLatin1String(c.coluna)) {
                rotulo = QString::fromUtf8(c.rotulo);
                mostrar = c.mostrarValor;
            }
        const qsizetype tamanho = texto.toUcs4().size();
        const int largura = Largura(funcionario.get(), coluna);
        if (texto.contains(QChar(0)))
            r << QStringLiteral("%1 traz um caractere nulo, que o cadastro não guarda").arg(rotulo);
        else if (largura > 0 && tamanho > largura)
            r << QStringLiteral("%1%2 tem %3 caracteres; o cadastro guarda até %4 (coluna %5)")
                     .arg(rotulo, mostrar ? QLatin1Char(' ') + texto : QString())
                     .arg(tamanho)
                     .arg(largura)
                     .arg(coluna);
    }
    for (const QString &d : u.templates)
        if (d.contains(QChar(0))) {
            r << QStringLiteral("uma digital traz um caractere nulo, que o cadastro não guarda");
            break;
        }
    const qint64 maior = MaiorInteiro(MetadadosTabela(db, QStringLiteral("vinculorepfuncionario")).get(),
                                      QStringLiteral("codigonorep"));
    if (codigo > maior)
        r << QStringLiteral("o código no relógio %1 passa de %2, o maior que o vínculo guarda (coluna codigonorep)")
                 .arg(codigo)
                 .arg(maior);
    return r;
}

} // namespace

int ImportarUsuario(const QSqlDatabase &db, int Codrep, const TUsuarioRecebido &u)
{
    const TIdentificadores id = Identificadores(u);
    Transacao t(db);
    int cod = LocalizarFuncionario(db, Codrep, id, u.code);
    // A user without a PIS or CPF found by his code or his name identifies nobody: whatever of him
    // the register does not hold already is written over no employee (NaoIdentificado). Under the
    // code of another employee's link, who he is is not known either: he is not registered beside
    // that employee.
    const bool semDocumento = id.PIS.isEmpty() && id.CPF.isEmpty();
    const bool naoIdentificado =
        semDocumento
        && (cod > 0
            || (u.code > 0 && Codrep > 0
                && ExecutarConsulta(db, QStringLiteral("SELECT 1 FROM vinculorepfuncionario WHERE codrep = ? "
                                                       "AND codigonorep = CAST(? AS bigint)"),
                                    {Codrep, u.code})
                       .next()));
    const auto naoRecebido = [&u] {
        const QString nome = u.name.trimmed().isEmpty() ? QStringLiteral("uma pessoa sem nome") : u.name.trimmed();
        throw ENaoIdentificado(u.code > 0 ? QStringLiteral("sob o código %1 do relógio está %2, sem PIS ou CPF: nada foi "
                                                           "alterado")
                                                .arg(u.code)
                                                .arg(nome)
                                          : QStringLiteral("%1, sem código, PIS ou CPF no relógio, tem o nome de um "
                                                           "funcionário: nada foi alterado")
                                                .arg(nome));
    };
    if (naoIdentificado && cod <= 0)
        naoRecebido();
    bool alterado = false;
    const auto contar = [&alterado](const QSqlQuery &q) {
        if (q.numRowsAffected() > 0)
            alterado = true;
    };

    // The columns the clock brings, each only when it has a value. An RWTech clock keeps the
    // password as six digits, zeros in front: the number is the password, all zeros none.
    const QString senha = u.ControlID ? u.password : SenhaRWTech(u.password);
    QList<QPair<QString, QVariant>> valores;
    if (!u.Matricula.isEmpty() && u.Matricula != u"0")
        valores.append({QStringLiteral("matricula"), u.Matricula});
    if (!u.bars.isEmpty())
        valores.append({QStringLiteral("barras"), u.bars});
    if (u.rfid > 0)
        valores.append({QStringLiteral("rfid"), QString::number(u.rfid)});
    valores.append({QStringLiteral("administrador"), u.admin});
    if (!senha.isEmpty())
        valores.append({QStringLiteral("senha"), senha});
    // Only the PIS the user carries: a CPF taken for a PIS never lands in pis.
    if (!id.PIS.isEmpty() && !id.PISDerivado)
        valores.append({QStringLiteral("pis"), id.PIS});
    if (!id.Nome.isEmpty())
        valores.append({QStringLiteral("nome"), id.Nome});
    // Only the CPF the clock reports as such: a PIS taken for a CPF never lands in cpf. The
    // clock's text when it is the CPF whole; a number short of its leading zeros is not.
    const bool gravarCpf = !id.CPF.isEmpty() && !id.CPFDerivado;
    const QString cpf = RemoverMascara(u.CPF) == id.CPF ? u.CPF.trimmed() : id.CPF;
    QList<QPair<QString, QVariant>> verificados = valores;
    if (gravarCpf)
        verificados.append({QStringLiteral("cpf"), cpf});
    // A value the register cannot hold leaves the user out whole: nothing of him is written.
    const QStringList foraDoCadastro = ForaDoCadastro(db, u, verificados, u.code);
    if (!foraDoCadastro.isEmpty())
        Falhar(foraDoCadastro.join(QStringLiteral("; ")));

    if (cod > 0) {
        QStringList colunas;
        for (const auto &v : valores)
            colunas << v.first;
        QSqlQuery atual = ExecutarConsulta(
            db, QStringLiteral("SELECT %1 FROM repfuncionario WHERE codrepfuncionario = ?").arg(colunas.join(u',')), {cod});
        if (!atual.next())
            Falhar(QStringLiteral("Funcionário %1 não encontrado.").arg(cod));
        QStringList sets;
        QVariantList params;
        for (int i = 0; i < valores.size(); ++i) {
            const QVariant antes = atual.value(i);
            const QVariant &novo = valores[i].second;
            if (MesmoValorNoRelogio(valores[i].first, antes, novo, u.ControlID))
                continue;
            sets << valores[i].first + QStringLiteral(" = ?");
            params << novo;
        }
        if (!sets.isEmpty()) {
            params << cod;
            alterado = true;
            ExecutarConsulta(db, QStringLiteral("UPDATE repfuncionario SET %1 WHERE codrepfuncionario = ?").arg(sets.join(u',')),
                             params);
        }
    } else {
        QStringList colunas{QStringLiteral("codrephorario"), QStringLiteral("codrepparametros")};
        QStringList marcas{QStringLiteral("(SELECT MIN(codrephorario) FROM rephorario)"),
                           QStringLiteral("(SELECT MIN(codrepparametros) FROM repparametros)")};
        QVariantList params;
        for (const auto &v : valores) {
            colunas << v.first;
            marcas << QStringLiteral("?");
            params << v.second;
        }
        QSqlQuery novo = ExecutarConsulta(db,
                                          QStringLiteral("INSERT INTO repfuncionario (%1) VALUES (%2) RETURNING codrepfuncionario")
                                              .arg(colunas.join(u','), marcas.join(u',')),
                                          params, QStringLiteral("Erro ao incluir o funcionário"));
        cod = Primeiro(novo);
    }
    if (cod <= 0)
        Falhar(QStringLiteral("O funcionário \"%1\" não foi gravado.").arg(id.Nome));

    if (gravarCpf) {
        ExecutarConsulta(db,
                         QStringLiteral("UPDATE repfuncionario SET cpf = ? WHERE codrepfuncionario = ? AND (cpf IS NULL "
                                        "OR cpf = '' OR regexp_replace(cpf, '[^0-9]', '', 'g') <> ?)"),
                         {cpf, cod, id.CPF});
    }
    contar(ExecutarConsulta(db,
                            QStringLiteral("UPDATE repfuncionario SET demitido = false, datademissao = null "
                                           "WHERE codrepfuncionario = ? AND demitido = true"),
                            {cod}));
    // Only where there is a default to give: a row left as it was is no change.
    contar(ExecutarConsulta(db,
                            QStringLiteral("UPDATE repfuncionario SET codrephorario = COALESCE(codrephorario, (SELECT "
                                           "MIN(codrephorario) FROM rephorario)), codrepparametros = "
                                           "COALESCE(codrepparametros, (SELECT MIN(codrepparametros) FROM repparametros)) "
                                           "WHERE codrepfuncionario = ? AND ((codrephorario IS NULL AND EXISTS (SELECT 1 "
                                           "FROM rephorario)) OR (codrepparametros IS NULL AND EXISTS (SELECT 1 FROM "
                                           "repparametros)))"),
                            {cod}));
    if (Codrep > 0) {
        // The link keeps the user's password in this clock, as the clock holds it (none is
        // empty): a send takes the link's, so what was received goes back unchanged.
        QSqlQuery vinculo = ExecutarConsulta(
            db, QStringLiteral("SELECT codvinculorepfuncionario FROM vinculorepfuncionario WHERE codrep = ? AND codrepfuncionario = ?"),
            {Codrep, cod});
        if (vinculo.next())
            contar(ExecutarConsulta(db,
                             QStringLiteral("UPDATE vinculorepfuncionario SET codigonorep = ?, senha = coalesce(CAST(? AS "
                                            "text), '') WHERE codrep = ? AND codrepfuncionario = ? AND (codigonorep IS "
                                            "DISTINCT FROM ? OR coalesce(senha, '') <> coalesce(CAST(? AS text), ''))"),
                             {u.code, senha, Codrep, cod, u.code, senha}, QStringLiteral("Erro ao vincular o funcionário ao REP")));
        else
            contar(ExecutarConsulta(db,
                             QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep, senha) "
                                            "VALUES (?, ?, ?, coalesce(CAST(? AS text), ''))"),
                             {Codrep, cod, u.code, senha}, QStringLiteral("Erro ao vincular o funcionário ao REP")));
    }
    // An RWTech template is hexadecimal text, which the clock gives back in lower case: the
    // same template stored in upper case is not stored again.
    const QString digitalIgual = u.ControlID ? QStringLiteral("digital = ?") : QStringLiteral("lower(digital) = lower(?)");
    for (const QString &d : u.templates) {
        if (d.trimmed().isEmpty())
            continue;
        contar(ExecutarConsulta(db,
                                QStringLiteral("INSERT INTO repbiometriafuncionario (codrepfuncionario, digital) SELECT ?, ? "
                                               "WHERE NOT EXISTS (SELECT 1 FROM repbiometriafuncionario WHERE "
                                               "codrepfuncionario = ? AND %1)")
                                    .arg(digitalIgual),
                                {cod, d, cod, d}, QStringLiteral("Erro ao gravar a digital do funcionário")));
    }
    if (!u.foto.isEmpty())
        contar(ExecutarConsulta(db,
                                QStringLiteral("UPDATE repfuncionario SET foto = ? WHERE codrepfuncionario = ? "
                                               "AND foto IS DISTINCT FROM ?"),
                                {u.foto, cod, u.foto}));
    // Undone with the transaction: nothing of him reaches the employee.
    if (naoIdentificado && alterado)
        naoRecebido();
    t.confirmar();
    return cod;
}

namespace {

QString TextoDigital(const TCTemplate *t)
{
    return t->Digital;
}

QString TextoDigital(const TTemplate &t)
{
    return t.Digital;
}

// The fields both brands' users share.
template <class U>
TUsuarioRecebido Comuns(const U &Usuario)
{
    TUsuarioRecebido u;
    u.name = Usuario.name;
    u.pis = Usuario.pis;
    u.code = Usuario.code;
    u.rfid = Usuario.rfid;
    u.admin = Usuario.admin;
    u.bars = Usuario.bars;
    u.password = Usuario.password;
    u.Matricula = Usuario.Matricula;
    for (const auto &t : Usuario.templates)
        u.templates << TextoDigital(t);
    return u;
}

TUsuarioRecebido Recebido(const TCUsuario &Usuario)
{
    TUsuarioRecebido u = Comuns(Usuario);
    u.ControlID = true;
    u.CPF = Usuario.CPF;
    u.ValoresIlegiveis = Usuario.ValoresIlegiveis;
    return u;
}

TUsuarioRecebido Recebido(const TUsuario &Usuario)
{
    return Comuns(Usuario);
}

} // namespace

void ImportarFuncionariosControlID(const TCUsuario *Usuario)
{
    if (!Usuario)
        return;
    TDMREP_Comunicacao *dm = CriarDM();
    TUsuarioRecebido u = Recebido(*Usuario);
    // The photo is fetched before the merge's transaction; any failure leaves it out.
    if (u.code > 0 && u.ValoresIlegiveis.isEmpty()) {
        try {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            if (dm->RelogioPontoC1.ReceberFotoUsuario(u.code, &buffer))
                u.foto = buffer.data();
        } catch (...) {
        }
    }
    ImportarUsuario(dm->Banco(), dm->QListaREP->value(QStringLiteral("codrep")).toInt(), u);
}

void ImportarFuncionariosRWTech(const TUsuario *Usuario)
{
    if (!Usuario)
        return;
    TDMREP_Comunicacao *dm = CriarDM();
    ImportarUsuario(dm->Banco(), dm->QListaREP->value(QStringLiteral("codrep")).toInt(), Recebido(*Usuario));
}

namespace {

// A clock user as the receive names him: his name (control characters shown as "?") and his
// code in the clock, else his document.
QString DescricaoRecebido(const TUsuarioRecebido &u)
{
    QString nome = u.name.trimmed();
    for (QChar &c : nome)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    QString quem;
    if (u.code > 0)
        quem = QStringLiteral("código %1 no relógio").arg(u.code);
    else if (!RemoverMascara(u.pis).isEmpty() && TCJson::Digitos(u.pis) != "0")
        quem = QStringLiteral("PIS %1").arg(u.pis);
    else if (!RemoverMascara(u.CPF).isEmpty())
        quem = QStringLiteral("CPF %1").arg(u.CPF);
    else
        quem = QStringLiteral("sem código");
    return nome.isEmpty() ? quem : QStringLiteral("%1 (%2)").arg(nome, quem);
}

// One clock of the receive, the current row: its users merged one by one. False, after the
// message that names the clock and says what was stored, when anything of it was left out.
bool ReceberRelogio(TDMREP_Comunicacao *dm, const QString &rotina)
{
    DataSet *q = dm->QListaREP;
    const QString descricao = Texto(q, "descricao");
    const auto leituraFalhou = [&](const QString &motivo) {
        Relatar(rotina, QStringLiteral("REP \"%1\": a leitura dos funcionários falhou: %2\r\nNenhum funcionário deste REP "
                                       "foi recebido.")
                            .arg(descricao, motivo));
        return false;
    };
    // Each user in his own transaction: one that cannot be merged is named, the others stored.
    QStringList recusados, naoIdentificados;
    int gravados = 0;
    int digitais = 0;
    const auto importar = [&](const auto &usuario, const auto &importarUm) {
        try {
            importarUm(&usuario);
            ++gravados;
            digitais += usuario.templates.Count();
        } catch (const ENaoIdentificado &e) {
            naoIdentificados << e.mensagem();
        } catch (...) {
            recusados << QStringLiteral("%1: %2").arg(DescricaoRecebido(Recebido(usuario)), TextoExcecaoAtual());
        }
    };

    QString falhaDigitais;
    try {
        const QString familia = ConfigurarRelogio(Texto(q, "marca"), Texto(q, "portaria"), QString());
        if (familia == u"CONTROLID") {
            dm->RelogioPontoC1.ListarUsuarios();
            for (const TCUsuario *u : dm->RelogioPontoC1.Usuarios())
                importar(*u, ImportarFuncionariosControlID);
        } else if (familia == u"RWTECH") {
            TUsuarios usuarios;
            TListaPIS todos;
            if (!dm->TavinorREP1.LerFuncionarios(usuarios, todos)) {
                // False with no failure is a clock without users.
                const QString falha = dm->TavinorREP1.UltimaFalha();
                return falha.isEmpty() || leituraFalhou(falha);
            }
            // The users read and the templates read before a failure are kept; the message
            // says how many.
            try {
                if (!dm->TavinorREP1.LerDigital(usuarios))
                    falhaDigitais = dm->TavinorREP1.UltimaFalha();
            } catch (...) {
                falhaDigitais = TextoExcecaoAtual();
            }
            for (const TUsuario &u : usuarios)
                importar(u, ImportarFuncionariosRWTech);
        }
    } catch (...) {
        return leituraFalhou(TextoExcecaoAtual());
    }
    if (!falhaDigitais.isEmpty())
        Relatar(rotina, QStringLiteral("REP \"%1\": a leitura das digitais falhou: %2\r\nForam gravados %3 funcionário(s) e "
                                       "%4 digital(is) lida(s) antes da falha.")
                            .arg(descricao, falhaDigitais)
                            .arg(gravados)
                            .arg(digitais));
    if (!recusados.isEmpty())
        Relatar(rotina, QStringLiteral("REP \"%1\": %2 funcionário(s) não recebido(s), nada deles foi gravado:%3\r\n"
                                       "%4 funcionário(s) deste REP gravado(s).")
                            .arg(descricao)
                            .arg(recusados.size())
                            .arg(Listar(recusados))
                            .arg(gravados));
    if (!naoIdentificados.isEmpty())
        Relatar(rotina, QStringLiteral("REP \"%1\": %2 pessoa(s) do relógio sem PIS ou CPF não recebida(s), porque sem "
                                       "documento não se sabe se é o funcionário do mesmo código ou nome; dê a ela o "
                                       "PIS ou o CPF no relógio:%3\r\n%4 funcionário(s) deste REP gravado(s).")
                            .arg(descricao)
                            .arg(naoIdentificados.size())
                            .arg(Listar(naoIdentificados))
                            .arg(gravados));
    return falhaDigitais.isEmpty() && recusados.isEmpty() && naoIdentificados.isEmpty();
}

} // namespace

void ReceberFuncionarios()
{
    bool carregando = false;
    try {
        TDMREP_Comunicacao *dm = nullptr;
        if (!IniciarRotina(dm, QStringLiteral("Deseja Receber os Dados dos Funcionários Existente nos REP Selecionados?")))
            return;
        DataSet *q = dm->QListaREP;
        Carregando(TCInicio);
        carregando = true;
        TextoCarregando(QStringLiteral("Recebendo Funcionários..."));
        int falhas = 0;
        for (q->first(); !q->eof(); q->next())
            if (q->value(QStringLiteral("marcador")).toBool() && !ReceberRelogio(dm, QStringLiteral("ReceberFuncionarios")))
                ++falhas;
        Carregando(TCFim);
        carregando = false;
        if (falhas == 0)
            MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
        else
            MostrarAlerta(QStringLiteral("Sincronização não concluída: %1 REP com falha. Veja as mensagens anteriores.")
                              .arg(falhas),
                          TAPressioneESC);
    } catch (...) {
        if (carregando)
            Carregando(TCFim);
        GravarLogErro(kModulo, QString(), QStringLiteral("ReceberFuncionarios"), TextoExcecaoAtual(), true);
    }
}

void RegistrarFuncionarios()
{
    Acoes::Registrar<Acoes::Rotina>(Acoes::EnviarFuncionarios, [](QWidget *) { EnviarFuncionarios(); });
    Acoes::Registrar<Acoes::Rotina>(Acoes::ReceberFuncionarios, [](QWidget *) { ReceberFuncionarios(); });
}

} // namespace cFuncoesModuloREP_Comunicacao
