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
#include "core/dados/transacao.h"
#include "shell/acoes/acoes.h"
#include "shell/framework/formhelpers.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>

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

// Digits only; a 12-digit number loses its leading 0; zeros only are no document.
QString Documento(const QString &texto)
{
    QString d = RemoverMascara(texto);
    if (d.size() == 12 && d.startsWith(u'0'))
        d.remove(0, 1);
    bool soZeros = !d.isEmpty();
    for (QChar c : std::as_const(d))
        soZeros = soZeros && c == u'0';
    return soZeros ? QString() : d;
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

// The fields both brands' users take from a link; an rfid that is no number (or does not fit)
// is sent as 0.
template <class U>
void PreencherUsuario(U &u, const TVinculado &v)
{
    using Rfid = decltype(u.rfid);
    u.name = v.nome;
    u.pis = v.pis;
    u.code = decltype(u.code)(v.codigonorep);
    u.password = v.senha;
    u.admin = v.admin;
    bool ok = false;
    const qint64 rfid = v.rfid.toLongLong(&ok);
    u.rfid = ok && qint64(Rfid(rfid)) == rfid ? Rfid(rfid) : 0;
    u.bars = v.barras;
    for (const QString &d : v.digitais)
        AdicionarDigital(u.templates, d);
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

} // namespace

void MontarUsuariosControlID(const QList<int> &Codigos, TCUsuarios &Lista)
{
    Lista.Clear();
    QList<TVinculado> vinculados;
    if (!Vinculados(Codigos, QString(), vinculados))
        return;
    for (const TVinculado &v : std::as_const(vinculados)) {
        TCUsuario *u = Lista.New();
        PreencherUsuario(*u, v);
        u->Matricula = v.matricula.isEmpty() ? QStringLiteral("0") : v.matricula;
        if (!v.cpfNulo)
            u->CPF = RemoverMascara(v.cpf);
    }
}

void MontarUsuariosRWTech(const QList<int> &Codigos, TUsuarios &Lista)
{
    Lista.Clear();
    QList<TVinculado> vinculados;
    if (!Vinculados(Codigos, QStringLiteral("RWTECH"), vinculados))
        return;
    for (const TVinculado &v : std::as_const(vinculados)) {
        TUsuario &u = Lista.New();
        PreencherUsuario(u, v);
        u.Matricula = v.matricula;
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
        DataSet *q = dm->QListaREP;
        for (q->first(); !q->eof(); q->next()) {
            if (!q->value(QStringLiteral("marcador")).toBool())
                continue;
            algumMarcado = true;
            const QString descricao = Texto(q, "descricao");
            try {
                const QString familia = ConfigurarRelogio(Texto(q, "marca"), Texto(q, "portaria"), Texto(q, "porta"));
                if (familia == u"CONTROLID") {
                    TCUsuarios &lista = dm->RelogioPontoC1.UsuariosEnviar();
                    lista.Clear();
                    struct Limpar {
                        TCUsuarios &l;
                        ~Limpar() { l.Clear(); }
                    } limpar{lista};
                    MontarUsuariosControlID(codigos, lista);
                    if (!lista.isEmpty()) {
                        dm->RelogioPontoC1.SincronizaFuncionario();
                        total += lista.Count();
                        EnviarFotos(dm, codigos);
                    }
                } else if (familia == u"RWTECH") {
                    TUsuarios lista;
                    MontarUsuariosRWTech(codigos, lista);
                    if (!lista.isEmpty() && dm->TavinorREP1.EnviarFuncionario(lista)) {
                        dm->TavinorREP1.EnviarDigital(lista);
                        total += lista.Count();
                    }
                }
            } catch (...) {
                const QString erro = TextoExcecaoAtual();
                GravarLogErro(kModulo, QString(), QStringLiteral("EnviarFuncionarios"),
                              QStringLiteral("Erro ao comunicar com REP %1: %2").arg(descricao, erro), true);
                MostrarAlerta(QStringLiteral("Falha ao comunicar com o relógio \"%1\": \r\n%2").arg(descricao, erro),
                              TAPressioneESC);
            }
        }
        if (!algumMarcado)
            MostrarAlerta(QStringLiteral("Nenhum relógio (REP) foi selecionado para sincronização."), TAPressioneESC);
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
    return id;
}

int LocalizarFuncionario(const QSqlDatabase &db, int Codrep, const TIdentificadores &id, qint64 CodigoNoRelogio)
{
    const QString porDocumento = QStringLiteral(
        "SELECT codrepfuncionario FROM repfuncionario WHERE regexp_replace(COALESCE(%1, ''), '[^0-9]', '', 'g') = ? "
        "OR regexp_replace(COALESCE(%2, ''), '[^0-9]', '', 'g') = ?");
    if (!id.CPF.isEmpty())
        if (int c = Primeiro(ExecutarConsulta(db, porDocumento.arg(QStringLiteral("cpf"), QStringLiteral("pis")) + kOrdemAtivos,
                                              {id.CPF, id.CPF})))
            return c;
    if (!id.PIS.isEmpty() && id.PIS != id.CPF)
        if (int c = Primeiro(ExecutarConsulta(db, porDocumento.arg(QStringLiteral("pis"), QStringLiteral("cpf")) + kOrdemAtivos,
                                              {id.PIS, id.PIS})))
            return c;
    if (CodigoNoRelogio > 0)
        if (int c = Primeiro(ExecutarConsulta(
                db,
                QStringLiteral("SELECT vr.codrepfuncionario FROM vinculorepfuncionario vr INNER JOIN repfuncionario rf "
                               "ON rf.codrepfuncionario = vr.codrepfuncionario WHERE vr.codrep = ? AND vr.codigonorep = CAST(? AS bigint) "
                               "ORDER BY (CASE WHEN (rf.demitido IS NULL OR rf.demitido = false) AND rf.datademissao IS NULL "
                               "THEN 0 ELSE 1 END), vr.codrepfuncionario LIMIT 1"),
                {Codrep, CodigoNoRelogio})))
            return c;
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

int ImportarUsuario(const QSqlDatabase &db, int Codrep, const TUsuarioRecebido &u)
{
    const TIdentificadores id = Identificadores(u);
    Transacao t(db);
    int cod = LocalizarFuncionario(db, Codrep, id, u.code);

    // The columns the clock brings, each only when it has a value.
    QList<QPair<QString, QVariant>> valores;
    if (!u.Matricula.isEmpty() && u.Matricula != u"0")
        valores.append({QStringLiteral("matricula"), u.Matricula});
    if (!u.bars.isEmpty())
        valores.append({QStringLiteral("barras"), u.bars});
    if (u.rfid > 0)
        valores.append({QStringLiteral("rfid"), QString::number(u.rfid)});
    valores.append({QStringLiteral("administrador"), u.admin});
    if (!u.password.isEmpty())
        valores.append({QStringLiteral("senha"), u.password});
    // Only the PIS the user carries: a CPF taken for a PIS never lands in pis.
    if (!id.PIS.isEmpty() && !id.PISDerivado)
        valores.append({QStringLiteral("pis"), id.PIS});
    if (!id.Nome.isEmpty())
        valores.append({QStringLiteral("nome"), id.Nome});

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
            const bool igual = novo.typeId() == QMetaType::Bool ? (!antes.isNull() && antes.toBool() == novo.toBool())
                                                                  : (!antes.isNull() && antes.toString() == novo.toString());
            if (igual)
                continue;
            sets << valores[i].first + QStringLiteral(" = ?");
            params << novo;
        }
        if (!sets.isEmpty()) {
            params << cod;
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

    // Only the CPF the clock reports as such: a PIS taken for a CPF never lands in cpf.
    if (!id.CPF.isEmpty() && !id.CPFDerivado) {
        const QString cpf = u.CPF.trimmed().isEmpty() ? id.CPF : u.CPF;
        ExecutarConsulta(db,
                         QStringLiteral("UPDATE repfuncionario SET cpf = ? WHERE codrepfuncionario = ? AND (cpf IS NULL "
                                        "OR cpf = '' OR regexp_replace(cpf, '[^0-9]', '', 'g') <> ?)"),
                         {cpf, cod, id.CPF});
    }
    ExecutarConsulta(db,
                     QStringLiteral("UPDATE repfuncionario SET demitido = false, datademissao = null "
                                    "WHERE codrepfuncionario = ? AND demitido = true"),
                     {cod});
    ExecutarConsulta(db,
                     QStringLiteral("UPDATE repfuncionario SET codrephorario = COALESCE(codrephorario, (SELECT "
                                    "MIN(codrephorario) FROM rephorario)), codrepparametros = COALESCE(codrepparametros, "
                                    "(SELECT MIN(codrepparametros) FROM repparametros)) WHERE codrepfuncionario = ? "
                                    "AND (codrephorario IS NULL OR codrepparametros IS NULL)"),
                     {cod});
    if (Codrep > 0) {
        QSqlQuery vinculo = ExecutarConsulta(
            db, QStringLiteral("SELECT codvinculorepfuncionario FROM vinculorepfuncionario WHERE codrep = ? AND codrepfuncionario = ?"),
            {Codrep, cod});
        if (vinculo.next())
            ExecutarConsulta(db,
                             QStringLiteral("UPDATE vinculorepfuncionario SET codigonorep = ? WHERE codrep = ? AND "
                                            "codrepfuncionario = ? AND codigonorep IS DISTINCT FROM ?"),
                             {u.code, Codrep, cod, u.code}, QStringLiteral("Erro ao vincular o funcionário ao REP"));
        else
            ExecutarConsulta(db,
                             QStringLiteral("INSERT INTO vinculorepfuncionario (codrep, codrepfuncionario, codigonorep) "
                                            "VALUES (?, ?, ?)"),
                             {Codrep, cod, u.code}, QStringLiteral("Erro ao vincular o funcionário ao REP"));
    }
    for (const QString &d : u.templates) {
        if (d.trimmed().isEmpty())
            continue;
        ExecutarConsulta(db,
                         QStringLiteral("INSERT INTO repbiometriafuncionario (codrepfuncionario, digital) SELECT ?, ? "
                                        "WHERE NOT EXISTS (SELECT 1 FROM repbiometriafuncionario WHERE codrepfuncionario = ? "
                                        "AND digital = ?)"),
                         {cod, d, cod, d}, QStringLiteral("Erro ao gravar a digital do funcionário"));
    }
    if (!u.foto.isEmpty())
        ExecutarConsulta(db,
                         QStringLiteral("UPDATE repfuncionario SET foto = ? WHERE codrepfuncionario = ? "
                                        "AND foto IS DISTINCT FROM ?"),
                         {u.foto, cod, u.foto});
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
TUsuarioRecebido Recebido(const U &Usuario)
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

} // namespace

void ImportarFuncionariosControlID(const TCUsuario *Usuario)
{
    if (!Usuario)
        return;
    TDMREP_Comunicacao *dm = CriarDM();
    TUsuarioRecebido u = Recebido(*Usuario);
    u.ControlID = true;
    u.CPF = Usuario->CPF;
    // The photo is fetched before the merge's transaction; any failure leaves it out.
    if (u.code > 0) {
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
        for (q->first(); !q->eof(); q->next()) {
            if (!q->value(QStringLiteral("marcador")).toBool())
                continue;
            const QString familia = ConfigurarRelogio(Texto(q, "marca"), Texto(q, "portaria"), QString());
            if (familia == u"CONTROLID") {
                dm->RelogioPontoC1.ListarUsuarios();
                for (const TCUsuario *u : dm->RelogioPontoC1.Usuarios())
                    ImportarFuncionariosControlID(u);
            } else if (familia == u"RWTECH") {
                TUsuarios usuarios;
                TListaPIS todos;
                if (dm->TavinorREP1.LerFuncionarios(usuarios, todos)) {
                    dm->TavinorREP1.LerDigital(usuarios);
                    for (const TUsuario &u : usuarios)
                        ImportarFuncionariosRWTech(&u);
                }
            }
        }
        Carregando(TCFim);
        carregando = false;
        MostrarAlerta(QStringLiteral("Sincronização Concluída"), TAPressioneESC);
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
