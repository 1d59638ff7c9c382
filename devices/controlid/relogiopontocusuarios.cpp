// Users of a Control iD clock: the REP user routes, and the generic objects of the
// access-control models ("users", "c_users", "cards", "user_roles").
#include "devices/controlid/relogiopontoc.h"
#include "devices/controlid/relogiopontocinterno.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <limits>

using namespace ControlIdInterno;

namespace {

constexpr int kUsuariosPorPagina = 100;
// Beyond this many lines the message would not fit a screen; the rest are counted.
constexpr int kFalhasListadas = 20;

QByteArray numero(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray ondeUsuario(const char *objeto, const char *campo, qint64 id)
{
    return QByteArray("\"where\":{\"") + objeto + "\":{\"" + campo + "\":" + numero(id) + "}}";
}

QString linhaFalha(const TCUsuario &u, const QStringList &problemas)
{
    const QString codigo = u.code > 0 ? QString::number(u.code) : QStringLiteral("(sem código)");
    return QStringLiteral("%1 - %2: %3").arg(codigo, u.name.trimmed(), problemas.join(QStringLiteral("; ")));
}

// Who holds a code on the clock, for the message of a user sent under another one.
QString descricaoOcupante(const TCUsuario &u, bool p671)
{
    const QByteArray cpf = TCJson::Digitos(u.CPF), pis = TCJson::Digitos(u.pis);
    QString documento;
    if ((p671 || pis == "0") && cpf != "0")
        documento = QStringLiteral("CPF %1").arg(QString::fromLatin1(cpf));
    else if (pis != "0")
        documento = QStringLiteral("PIS %1").arg(QString::fromLatin1(pis));
    const QString nome = u.name.trimmed().isEmpty() ? QStringLiteral("sem nome") : u.name.trimmed();
    return documento.isEmpty() ? nome : QStringLiteral("%1, %2").arg(nome, documento);
}

// The update route replaces a user's templates with the list it is given: those the clock
// holds go along, and those sent that it does not hold are added.
void manterDigitais(TCUsuario &enviado, const TCUsuario &noRelogio)
{
    QStringList digitais, enviadas;
    for (const TCTemplate *t : noRelogio.templates)
        digitais << t->Digital;
    for (const TCTemplate *t : enviado.templates)
        enviadas << t->Digital;
    enviado.templates.Clear();
    for (const QString &d : digitais + DigitaisQueFaltam(digitais, enviadas, Qt::CaseSensitive))
        enviado.templates.New()->Digital = d;
}

QString mensagemFalhas(const QStringList &motivos, const QStringList &falhas)
{
    QString m = QStringLiteral("O relógio de ponto não gravou %1 usuário(s)").arg(falhas.size());
    if (!motivos.isEmpty())
        m += QStringLiteral(" (envio recusado: %1)").arg(motivos.join(QStringLiteral("; ")));
    m += QStringLiteral(":");
    for (int i = 0; i < falhas.size() && i < kFalhasListadas; ++i)
        m += QStringLiteral("\r\n") + falhas.at(i);
    if (falhas.size() > kFalhasListadas)
        m += QStringLiteral("\r\n... e mais %1 usuário(s).").arg(falhas.size() - kFalhasListadas);
    return m;
}

}

void TRelogioPontoC::ListarUsuarios()
{
    operacao(*this, [&] {
        Prologo();
        FUsuarios.Clear();
        std::exception_ptr falhaRep;
        try {
            lerUsuariosPaginados();
        } catch (const std::exception &e) {
            if (!recusado(e))
                throw;
            falhaRep = std::current_exception();
        }
        if (falhaRep) {
            // access-control models keep their users as generic objects
            FUsuarios.Clear();
            try {
                RequisitarEscrita(Rota(QStringLiteral("load_objects")), "{\"object\":\"users\"}");
            } catch (const std::exception &e) {
                relancarMaisUtil(*this, falhaRep, e);
            }
            FUsuarios.FromJSON(lResponse);
            completarCartoes();
        }
        completarCpfs();
    });
}

// How many users the clock says it holds; -1 when it cannot say.
qint64 TRelogioPontoC::totalUsuariosInformado()
{
    try {
        Requisitar(Rota(QStringLiteral("count_users")), {});
    } catch (const EErroHttp &e) {
        if (!recusado(e))
            throw;
        return -1;
    }
    bool ok = false;
    qint64 n = -1;
    const QJsonObject o = TCJson::Objeto(lResponse, &ok);
    if (!ok || !TCJson::Inteiro(o.value(QStringLiteral("count")), QStringLiteral("count"), n, 0, TCJson::kMaiorInteiro))
        return -1;
    return n;
}

void TRelogioPontoC::lerUsuariosPaginados()
{
    // Clocks have been seen to page on past their last user by starting over (the offset
    // taken modulo the count): a page that brings nobody new ends the listing, and the count
    // the clock reports tells a complete list from one it garbled.
    QSet<QByteArray> vistos;
    qint64 total = -1;
    for (qint64 inicio = 0;; inicio += kUsuariosPorPagina) {
        const QByteArray corpo = "{\"limit\":" + numero(kUsuariosPorPagina) + ",\"offset\":" + numero(inicio)
                                 + ",\"templates\":true}";
        QJsonArray pagina;
        try {
            RequisitarEscrita(Rota(QStringLiteral("load_users")), corpo);
            bool ok = false;
            const QJsonObject o = TCJson::Objeto(lResponse, &ok);
            if (!ok || !o.value(QStringLiteral("users")).isArray())
                throw ERecusaRelogio(QStringLiteral("sem a lista de usuários"),
                                     QStringLiteral("O relógio de ponto não enviou a lista de usuários."));
            pagina = o.value(QStringLiteral("users")).toArray();
        } catch (const std::exception &e) {
            // only a clock without the route goes to the generic objects; a page lost halfway
            // would leave users out, so it is an error that says how far the list went
            if (inicio == 0)
                throw;
            QString ate = QString::number(vistos.size());
            if (total >= 0)
                ate += QStringLiteral(" de %1").arg(total);
            throw ERelogioPontoC(QStringLiteral("%1\r\nA lista de usuários do relógio foi interrompida depois de %2 "
                                                "usuário(s) lido(s).").arg(MotivoFalha(e), ate));
        }
        QJsonArray novos;
        for (const QJsonValue &v : pagina) {
            const QByteArray chave = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
            if (!vistos.contains(chave)) {
                vistos.insert(chave);
                novos.append(v);
            }
        }
        if (novos.isEmpty()) {
            if (total < 0 || qint64(vistos.size()) >= total)
                return;
            throw ERelogioPontoC(
                QStringLiteral("O relógio de ponto repetiu na lista de usuários usuários já enviados e não enviou os "
                               "demais: %1 de %2 usuários lidos. Tente novamente; se persistir, atualize o firmware "
                               "do equipamento.")
                    .arg(vistos.size())
                    .arg(total));
        }
        FUsuarios.FromJSON(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("users"), novos}}).toJson(QJsonDocument::Compact)));
        if (pagina.size() < kUsuariosPorPagina)
            return;
        if (inicio == 0)
            total = totalUsuariosInformado();
        if (total >= 0 && qint64(vistos.size()) >= total)
            return;
    }
}

void TRelogioPontoC::completarCpfs()
{
    // Portaria 671 clocks may keep the CPF apart; a clock without that table keeps the users
    // as they were read
    try {
        Requisitar(Rota(QStringLiteral("load_objects")), "{\"object\":\"c_users\"}");
    } catch (const EErroHttp &) {
        return;
    }
    for (const QJsonValue &v : TCJson::Objeto(lResponse).value(QStringLiteral("c_users")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        qint64 usuario = 0;
        try {
            TCJson::Inteiro(o.value(QStringLiteral("user_id")), QStringLiteral("user_id"), usuario);
        } catch (const ERangeError &) {
            continue; // no user of the list has such a code
        }
        QString cpf, ilegivel;
        try {
            cpf = TCJson::Documento(o.value(QStringLiteral("cpf")), QStringLiteral("cpf"));
        } catch (const ERangeError &e) {
            ilegivel = e.Mensagem();
        }
        if (usuario <= 0 || (cpf.isEmpty() && ilegivel.isEmpty()))
            continue;
        for (TCUsuario *u : FUsuarios) {
            if (u->code != usuario || !(u->CPF.isEmpty() || u->CPF == QLatin1String("0")))
                continue;
            if (ilegivel.isEmpty())
                u->CPF = cpf;
            else
                u->ValoresIlegiveis << ilegivel;
        }
    }
}

void TRelogioPontoC::completarCartoes()
{
    // An access device keeps each card as an object of its own: a user read without it would
    // be stored without his card, and a send would take the clock for having none.
    RequisitarEscrita(Rota(QStringLiteral("load_objects")), "{\"object\":\"cards\"}");
    bool ok = false;
    const QJsonObject o = TCJson::Objeto(lResponse, &ok);
    if (!ok || !o.value(QStringLiteral("cards")).isArray())
        throw ERecusaRelogio(QStringLiteral("sem a lista de cartões"),
                             QStringLiteral("O relógio de ponto não enviou a lista de cartões dos usuários."));
    for (const QJsonValue &v : o.value(QStringLiteral("cards")).toArray()) {
        const QJsonObject cartao = v.toObject();
        qint64 usuario = 0;
        try {
            if (!TCJson::Inteiro(cartao.value(QStringLiteral("user_id")), QStringLiteral("user_id"), usuario, 1))
                continue;
        } catch (const ERangeError &) {
            continue; // no user of the list has such a code
        }
        for (TCUsuario *u : FUsuarios) {
            // the first card listed is the user's card; the register holds one
            if (u->code != usuario || u->rfid > 0)
                continue;
            try {
                qint64 valor = 0;
                if (TCJson::Inteiro(cartao.value(QStringLiteral("value")), QStringLiteral("value"), valor, 0))
                    u->rfid = valor;
            } catch (const ERangeError &e) {
                u->ValoresIlegiveis << e.Mensagem();
            }
        }
    }
}

int TRelogioPontoC::ContarUsuarios()
{
    return operacao(*this, [&] {
        Prologo();
        Requisitar(Rota(QStringLiteral("count_users")), {});
        bool ok = false;
        const QJsonValue v = TCJson::Objeto(lResponse, &ok).value(QStringLiteral("count"));
        qint64 n = 0;
        if (!ok || !TCJson::Inteiro(v, QStringLiteral("count"), n, 0, std::numeric_limits<int>::max()))
            throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido.").arg(TCJson::ValorTexto(v)));
        return int(n);
    });
}

void TRelogioPontoC::enviarUsuarios(const QString &rota, const TCUsuarios &lista, QStringList &motivos,
                                    QStringList &falhas, const QHash<const TCUsuario *, TMantidoNoRelogio> &mantidos)
{
    try {
        RequisitarEscrita(Rota(rota) + modo671(), lista.ToJson(FP671).toUtf8());
        return;
    } catch (const std::exception &e) {
        if (!recusado(e))
            throw;
        motivos << motivoCurto(e);
    }
    falhas += SincronizaUsuariosObjetos(lista, mantidos);
}

void TRelogioPontoC::CadastrarUsuario()
{
    operacao(*this, [&] {
        Prologo();
        QStringList motivos, falhas;
        enviarUsuarios(QStringLiteral("add_users"), FUsuarios, motivos, falhas);
        if (!falhas.isEmpty())
            throw ERelogioPontoC(mensagemFalhas(motivos, falhas));
    });
}

void TRelogioPontoC::AtualizarUsuarios()
{
    operacao(*this, [&] {
        Prologo();
        QStringList motivos, falhas;
        enviarUsuarios(QStringLiteral("update_users"), FUsuarios, motivos, falhas);
        if (!falhas.isEmpty())
            throw ERelogioPontoC(mensagemFalhas(motivos, falhas));
    });
}

void TRelogioPontoC::SincronizaFuncionario(const QSet<qint64> &CodigosReservados)
{
    ListarUsuarios();
    FRealocados.clear();
    FNaoSincronizados.clear();
    // the working lists only point at the users of UsuariosEnviar and are empty outside
    struct Esvaziar {
        TCUsuarios &a, &b;
        ~Esvaziar() { a.Clear(); b.Clear(); }
    } esvaziar{FLUsuariosAtualizar, FLUsuariosInserir};
    FLUsuariosAtualizar.Clear();
    FLUsuariosInserir.Clear();
    QHash<qint64, QString> ocupantes;
    for (const TCUsuario *u : FUsuarios)
        ocupantes.insert(u->code, descricaoOcupante(*u, FP671));
    TCodigosNoRelogio codigos(ocupantes, CodigosReservados, std::numeric_limits<qint64>::max());
    // A user the clock holds keeps its code there and whatever the sender leaves empty: the
    // user routes take the record whole. As objects, what the clock keeps is not written
    // again (a card it already holds, the password it has).
    QHash<const TCUsuario *, TMantidoNoRelogio> mantidos;
    const auto realocar = [&](TCUsuario *u) {
        if (const auto r = codigos.Realocar(u->name.trimmed(), u->code)) {
            FRealocados.append(*r);
            u->code = r->Codigo;
        }
    };
    for (TCUsuario *u : FUsuariosEnviar) {
        const TCUsuario *noRelogio = FUsuarios.Localizar(*u);
        if (!noRelogio) {
            // another person under his code stays as she is: he goes in under a free one (a
            // user without a code gets one from the clock)
            realocar(u);
            FLUsuariosInserir.Add(u);
            continue;
        }
        // found by his PIS with another's CPF, or the other way round: who she is is not known,
        // and two employees would each be written over her
        if (TCUsuarios::DocumentoDivergente(*u, *noRelogio)) {
            const bool peloPis = TCJson::Digitos(u->pis) == TCJson::Digitos(noRelogio->pis);
            FNaoSincronizados.append(
                {u, QStringLiteral("%1: a pessoa de código %2 no relógio (%3, PIS %4, CPF %5) tem o %6 dele(a) e outro "
                                   "%7; não se sabe quem ela é, e nada foi alterado nela.")
                        .arg(u->name.trimmed())
                        .arg(noRelogio->code)
                        .arg(noRelogio->name.trimmed().isEmpty() ? QStringLiteral("sem nome") : noRelogio->name.trimmed(),
                             QString::fromLatin1(TCJson::Digitos(noRelogio->pis)),
                             QString::fromLatin1(TCJson::Digitos(noRelogio->CPF)),
                             peloPis ? QStringLiteral("PIS") : QStringLiteral("CPF"),
                             peloPis ? QStringLiteral("CPF") : QStringLiteral("PIS"))});
            continue;
        }
        FLUsuariosAtualizar.Add(u);
        TMantidoNoRelogio m = ManterDoRelogio(*u, *noRelogio);
        // held without a code: his link's code only where nobody else holds it
        if (noRelogio->code <= 0)
            realocar(u);
        m.Cartao = m.Cartao || u->rfid == noRelogio->rfid;
        mantidos.insert(u, m);
        manterDigitais(*u, *noRelogio);
    }
    operacao(*this, [&] {
        Prologo();
        QStringList motivos, falhas;
        if (!FLUsuariosAtualizar.isEmpty())
            enviarUsuarios(QStringLiteral("update_users"), FLUsuariosAtualizar, motivos, falhas, mantidos);
        FLUsuariosAtualizar.Clear();
        if (!FLUsuariosInserir.isEmpty())
            enviarUsuarios(QStringLiteral("add_users"), FLUsuariosInserir, motivos, falhas);
        FLUsuariosInserir.Clear();
        if (!falhas.isEmpty())
            throw ERelogioPontoC(mensagemFalhas(motivos, falhas));
    });
}

void TRelogioPontoC::DeletarUsuario(qint64 pis)
{
    operacao(*this, [&] {
        Prologo();
        std::exception_ptr falhaRep;
        try {
            RequisitarEscrita(Rota(QStringLiteral("remove_users")), "{\"users\":[" + numero(pis) + "]}");
            return;
        } catch (const std::exception &e) {
            if (!recusado(e))
                throw;
            falhaRep = std::current_exception();
        }
        try {
            RequisitarEscrita(Rota(QStringLiteral("destroy_objects")),
                              "{\"object\":\"users\"," + ondeUsuario("users", "id", pis) + "}");
        } catch (const std::exception &e) {
            relancarMaisUtil(*this, falhaRep, e);
        }
    });
}

void TRelogioPontoC::ApadaDigital(qint64 pis)
{
    ApadaDigital(QString::number(pis));
}

void TRelogioPontoC::ApadaDigital(const QString &pis)
{
    const QByteArray documento = TCJson::Digitos(pis);
    // a zero would name every user registered without the document
    if (documento == "0")
        throw ERelogioPontoC(FP671 ? QStringLiteral("CPF do usuário não informado: as digitais não foram apagadas.")
                                   : QStringLiteral("PIS do usuário não informado: as digitais não foram apagadas."));
    operacao(*this, [&] {
        Prologo();
        RequisitarEscrita(Rota(QStringLiteral("update_users")) + modo671(),
                          QByteArray("{\"users\":[{\"") + (FP671 ? "cpf" : "pis") + "\":" + documento
                              + ",\"remove_templates\":true}]}");
    });
}

QStringList TRelogioPontoC::SincronizaUsuariosObjetos(const TCUsuarios &lista,
                                                      const QHash<const TCUsuario *, TMantidoNoRelogio> &mantidos)
{
    QStringList falhas;
    for (const TCUsuario *u : lista) {
        QStringList problemas;
        gravarUsuarioObjetos(*u, u->code, mantidos.value(u), problemas);
        if (!problemas.isEmpty())
            falhas << linhaFalha(*u, problemas);
    }
    return falhas;
}

// Each step's refusal is noted and the next step still runs; a clock that stops answering
// ends the whole routine (every later request would wait for it too).
void TRelogioPontoC::gravarUsuarioObjetos(const TCUsuario &u, qint64 id, const TMantidoNoRelogio &mantido,
                                          QStringList &problemas)
{
    auto anotar = [&problemas](const QString &oque, const std::exception &e) {
        if (!recusado(e))
            throw;
        problemas << QStringLiteral("%1 (%2)").arg(oque, motivoCurto(e));
    };
    const QString criarUsuarios = Rota(QStringLiteral("create_objects"));
    const QString modificar = Rota(QStringLiteral("modify_objects"));
    const QString destruir = Rota(QStringLiteral("destroy_objects"));

    QString cpf = u.CPF.trimmed();
    for (const QChar c : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char('/'), QLatin1Char(' ')})
        cpf.remove(c);
    const QByteArray semSenha = "\"name\":" + TCJson::Texto(u.name) + ",\"registration\":"
                                + TCJson::Texto(u.Matricula.trimmed());
    const QByteArray pessoa = semSenha + ",\"password\":" + TCJson::Texto(u.password);
    // a change leaves out the password the device keeps: it is not the sender's to write
    const QByteArray mudanca = mantido.Senha ? semSenha : pessoa;

    // person
    try {
        RequisitarEscrita(criarUsuarios, "{\"object\":\"users\",\"values\":[{"
                                             + (id > 0 ? "\"id\":" + numero(id) + "," : QByteArray()) + pessoa + "}]}");
        if (id <= 0) {
            const QJsonArray ids = TCJson::Objeto(lResponse).value(QStringLiteral("ids")).toArray();
            if (!ids.isEmpty() && !TCJson::Inteiro(ids.first(), QStringLiteral("ids"), id))
                id = 0;
            if (id <= 0) {
                problemas << QStringLiteral("cadastro criado sem código informado pelo relógio; CPF, cartão e "
                                            "perfil não gravados");
                return;
            }
        }
    } catch (const std::exception &e) {
        if (!recusado(e))
            throw;
        if (id <= 0) {
            anotar(QStringLiteral("cadastro recusado"), e);
            return;
        }
        // already on the clock: the person is updated instead
        try {
            RequisitarEscrita(modificar, "{\"object\":\"users\",\"values\":{" + mudanca + "},"
                                             + ondeUsuario("users", "id", id) + "}");
            if (mudancas(lResponse) == 0)
                anotar(QStringLiteral("cadastro recusado"), e);
        } catch (const std::exception &e2) {
            anotar(QStringLiteral("cadastro recusado"), e2);
        }
    }

    // CPF: one row per user, changed where it exists, inserted where not
    if (!cpf.isEmpty()) {
        const QByteArray inserir = "{\"object\":\"c_users\",\"values\":[{\"user_id\":" + numero(id)
                                   + ",\"cpf\":" + TCJson::Texto(cpf) + "}]}";
        bool semLinha = false;
        try {
            RequisitarEscrita(modificar, "{\"object\":\"c_users\",\"values\":{\"cpf\":" + TCJson::Texto(cpf) + "},"
                                             + ondeUsuario("c_users", "user_id", id) + "}");
            semLinha = mudancas(lResponse) == 0;
        } catch (const std::exception &e) {
            if (!recusado(e))
                throw;
            semLinha = true;
        }
        if (semLinha) {
            try {
                RequisitarEscrita(criarUsuarios, inserir);
            } catch (const std::exception &e) {
                if (!recusado(e))
                    throw;
                try {
                    RequisitarEscrita(criarUsuarios, inserir);
                } catch (const std::exception &e2) {
                    anotar(QStringLiteral("CPF recusado"), e2);
                }
            }
        }
    }

    // card: the clock's card is replaced only when one is sent
    if (u.rfid > 0 && !mantido.Cartao) {
        try {
            RequisitarEscrita(destruir, "{\"object\":\"cards\"," + ondeUsuario("cards", "user_id", id) + "}");
            RequisitarEscrita(criarUsuarios, "{\"object\":\"cards\",\"values\":[{\"user_id\":" + numero(id)
                                                 + ",\"value\":" + numero(u.rfid) + "}]}");
        } catch (const std::exception &e) {
            anotar(QStringLiteral("cartão recusado"), e);
        }
    }

    // administrator role
    if (u.admin) {
        try {
            RequisitarEscrita(criarUsuarios, "{\"object\":\"user_roles\",\"values\":[{\"user_id\":" + numero(id)
                                                 + ",\"role\":1}]}");
        } catch (const std::exception &e) {
            if (!recusado(e))
                throw;
            // an administrator already: the role row is there
            try {
                RequisitarEscrita(modificar, "{\"object\":\"user_roles\",\"values\":{\"role\":1},"
                                                 + ondeUsuario("user_roles", "user_id", id) + "}");
                if (mudancas(lResponse) == 0)
                    anotar(QStringLiteral("perfil de administrador recusado"), e);
            } catch (const std::exception &e2) {
                anotar(QStringLiteral("perfil de administrador recusado"), e2);
            }
        }
    } else {
        try {
            RequisitarEscrita(destruir, "{\"object\":\"user_roles\"," + ondeUsuario("user_roles", "user_id", id) + "}");
        } catch (const std::exception &e) {
            anotar(QStringLiteral("perfil de administrador não removido"), e);
        }
    }
}
