// Settings of a Control iD clock (date and time, employer, daylight saving, paper) and the
// photos of its users.
#include "devices/controlid/relogiopontoc.h"
#include "devices/controlid/relogiopontocinterno.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>

using namespace ControlIdInterno;

namespace {

// The clock counts Unix seconds of its own wall-clock time: no time-zone conversion.
qint64 segundosDoRelogio(const QDateTime &momento)
{
    // The date and time fields are taken as if they were UTC, so the count matches the clock's own
    // wall-clock reading: a local 08:00 gives the seconds of 08:00 UTC that day, not of 08:00
    // shifted by the zone's offset.
    return QDateTime(momento.date(), momento.time(), QTimeZone::utc()).toSecsSinceEpoch();
}

QDateTime momentoDoRelogio(qint64 segundos)
{
    // Undoes segundosDoRelogio: the count is split into UTC fields, which are rebuilt as a local
    // time, so 08:00 in the count reads back as 08:00 on the computer.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(segundos, QTimeZone::utc());
    return QDateTime(utc.date(), utc.time());
}

// Years a clock's reading may carry: a year 2000 or earlier is a clock never set (the
// computer's time serves), one past 2099 a broken reading like 31 February.
constexpr int kUltimoAnoPlausivel = 2099;

// A whole number member of a reply; 0 when missing or not a number.
int membroOuZero(const QJsonObject &o, const char *nome)
{
    qint64 v = 0;
    // The range is that of int, so the int(v) below cannot overflow.
    if (!TCJson::Inteiro(o.value(QLatin1String(nome)), QLatin1String(nome), v, std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max()))
        return 0;
    return int(v);
}

}

void TRelogioPontoC::AjustaDataHora(const QDateTime &DataHora)
{
    // Checked before any request, so an invalid moment never reaches the clock.
    if (!DataHora.isValid())
        throw ERelogioPontoC(QStringLiteral("Data e hora inválidas para o relógio de ponto."));
    const QDate d = DataHora.date();
    const QTime t = DataHora.time();
    // The fields are plain numbers without padding: 9:05:07 goes as hour 9, minute 5, second 7.
    const QByteArray corpo = "{\"day\":" + QByteArray::number(d.day()) + ",\"month\":" + QByteArray::number(d.month())
                             + ",\"year\":" + QByteArray::number(d.year()) + ",\"hour\":" + QByteArray::number(t.hour())
                             + ",\"minute\":" + QByteArray::number(t.minute()) + ",\"second\":"
                             + QByteArray::number(t.second()) + "}";
    // operacao turns an EErroHttp leaving the lambda into ERelogioPontoC with MotivoFalha's text;
    // other exceptions pass through as they are.
    operacao(*this, [&] {
        Prologo();
        std::exception_ptr falhaRep;
        try {
            // The REP route comes first; success ends the lambda and the fallback never runs.
            RequisitarEscrita(Rota(QStringLiteral("set_system_date_time")), corpo);
            return;
        } catch (const std::exception &e) {
            // Only a refusal goes on to the fallback; any other failure is raised at once.
            if (!recusado(e))
                throw;
            falhaRep = std::current_exception();
        }
        // access-control models set their clock here
        try {
            RequisitarEscrita(Rota(QStringLiteral("set_system_time")), corpo);
        } catch (const std::exception &e) {
            // relancarMaisUtil never returns: it raises one of the two failures.
            relancarMaisUtil(*this, falhaRep, e);
        }
    });
}

QDateTime TRelogioPontoC::DataHora(bool *HoraDoComputador)
{
    // The computer's time and doComputador = true stand until the clock gives a plausible reading.
    QDateTime resultado = Agora();
    bool doComputador = true;
    operacao(*this, [&] {
        Prologo();
        std::exception_ptr falhaRep;
        try {
            RequisitarEscrita(Rota(QStringLiteral("get_system_date_time")), {});
            bool ok = false;
            const QJsonObject o = TCJson::Objeto(lResponse, &ok);
            // Thrown inside the try, so it meets the same recusado test as a failed request.
            if (!ok)
                throw ERecusaRelogio(QStringLiteral("sem data e hora"),
                                     QStringLiteral("O relógio de ponto não informou a data e a hora."));
            const int dia = membroOuZero(o, "day"), mes = membroOuZero(o, "month"), ano = membroOuZero(o, "year");
            const int hora = membroOuZero(o, "hour"), minuto = membroOuZero(o, "minute"), segundo = membroOuZero(o, "second");
            // A year of 2000 or earlier, or a month or day out of range, returns here with the
            // computer's time and no error, and the fallback route is not tried.
            if (ano > 2000 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= 31) {
                const QDate d(ano, mes, dia);
                const QTime t(hora, minuto, segundo);
                // QDate and QTime reject a day 31 in a short month or an hour of 25, and years
                // past kUltimoAnoPlausivel are rejected too: each ends as an error rather than as
                // the computer's time.
                if (!d.isValid() || !t.isValid() || ano > kUltimoAnoPlausivel) {
                    // Fields are padded to two digits, so day 5 and hour 7 appear as 05 and 07.
                    const QString lida = QStringLiteral("%1/%2/%3 %4:%5:%6")
                                             .arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(ano)
                                             .arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'))
                                             .arg(segundo, 2, 10, QLatin1Char('0'));
                    throw ERecusaRelogio(lida, QStringLiteral("O relógio de ponto informou uma data e hora inválidas: %1.").arg(lida));
                }
                resultado = QDateTime(d, t);
                doComputador = false;
            }
            return;
        } catch (const std::exception &e) {
            if (!recusado(e))
                throw;
            falhaRep = std::current_exception();
        }
        // access-control models tell their clock as Unix seconds
        try {
            Requisitar(Rota(QStringLiteral("system_information")), {});
        } catch (const std::exception &e) {
            relancarMaisUtil(*this, falhaRep, e);
        }
        qint64 segundos = 0;
        // The result of Inteiro is not checked: when "time" is missing, segundos stays 0. The
        // upper bound kMaiorMomento keeps the year to four digits.
        TCJson::Inteiro(TCJson::Objeto(lResponse).value(QStringLiteral("time")), QStringLiteral("time"), segundos,
                        -TCJson::kMaiorInteiro, kMaiorMomento);
        // A count of zero or less gives an invalid QDateTime, so the computer's time stays.
        const QDateTime lido = segundos > 0 ? momentoDoRelogio(segundos) : QDateTime();
        // Uses the same year window as the REP reply, so both routes accept the same readings.
        if (lido.isValid() && lido.date().year() > 2000 && lido.date().year() <= kUltimoAnoPlausivel) {
            resultado = lido;
            doComputador = false;
        }
    });
    // The pointer is optional; the flag is written only when one is given.
    if (HoraDoComputador)
        *HoraDoComputador = doComputador;
    return resultado;
}

void TRelogioPontoC::LerEmpregador()
{
    operacao(*this, [&] {
        Prologo();
        Requisitar(Rota(QStringLiteral("load_company")), {});
        // read whole before it replaces what the component holds
        TCEmpregador lido;
        // If FromJSON throws, the assignment below is skipped.
        lido.FromJSON(lResponse);
        *FEmpregador = lido;
    });
}

void TRelogioPontoC::GravaEmpregador()
{
    operacao(*this, [&] {
        Prologo();
        // The body is the employer's JSON as UTF-8.
        RequisitarEscrita(Rota(QStringLiteral("edit_company")), FEmpregador->ToJson().toUtf8());
    });
}

void TRelogioPontoC::EnviaHorarioVerao()
{
    operacao(*this, [&] {
        Prologo();
        RequisitarEscrita(Rota(QStringLiteral("set_system_daylight_saving_time")), FHorarioVerao->ToJson().toUtf8());
    });
}

void TRelogioPontoC::RecebeHorarioVerao()
{
    operacao(*this, [&] {
        Prologo();
        Requisitar(Rota(QStringLiteral("get_system_daylight_saving_time")), {});
        // Read into a local copy, as in LerEmpregador, so FHorarioVerao changes only after the
        // reply is read in full.
        TCHorarioVerao lido;
        lido.FromJSON(lResponse);
        *FHorarioVerao = lido;
    });
}

void TRelogioPontoC::EnviarQTDPapel(int Tamanho)
{
    operacao(*this, [&] {
        Prologo();
        // Tamanho is sent as it is, with no range check.
        RequisitarEscrita(Rota(QStringLiteral("set_coil_paper")), "{\"coil_paper\":" + QByteArray::number(Tamanho) + "}");
    });
}

int TRelogioPontoC::ReceberQTDPapel()
{
    return operacao(*this, [&] {
        Prologo();
        Requisitar(Rota(QStringLiteral("get_coil_paper")), {});
        bool ok = false;
        const QJsonValue v = TCJson::Objeto(lResponse, &ok).value(QStringLiteral("coil_paper"));
        qint64 n = 0;
        // A non-object reply, a missing member or a value beyond int all raise EConvertError
        // quoting the value's text; operacao lets it through unchanged.
        if (!ok || !TCJson::Inteiro(v, QStringLiteral("coil_paper"), n, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max()))
            throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido.").arg(TCJson::ValorTexto(v)));
        return int(n);
    });
}

bool TRelogioPontoC::EnviarFotoUsuario(qint64 ACodigoNoRep, QIODevice *AFotoStream)
{
    // Bad arguments return false before any I/O or request.
    if (!AFotoStream || ACodigoNoRep <= 0)
        return false;
    // A stream already open keeps its mode; a closed one is opened only for reading.
    if (!AFotoStream->isOpen() && !AFotoStream->open(QIODevice::ReadOnly))
        return false;
    // Rewinding before the read sends the whole photo wherever the stream stood. Rewinding after
    // it lets the caller read it again. A sequential stream is read from where it is.
    if (!AFotoStream->isSequential())
        AFotoStream->seek(0);
    const QByteArray foto = AFotoStream->readAll();
    if (!AFotoStream->isSequential())
        AFotoStream->seek(0);
    if (foto.isEmpty())
        return false;
    return operacao(*this, [&] {
        Prologo();
        // The timestamp counts the computer's now in the clock's convention, via
        // segundosDoRelogio.
        const QString caminho = Rota(QStringLiteral("user_set_image")) + QStringLiteral("&user_id=%1&timestamp=%2")
                                    .arg(ACodigoNoRep).arg(segundosDoRelogio(Agora()));
        lResponse = QString::fromUtf8(Enviar(caminho, foto, "application/octet-stream").Corpo);
        // An "error" member in the reply raises ERecusaRelogio; the photo counts as sent only when
        // there is none.
        const QString erro = erroDaResposta(lResponse.toUtf8());
        if (!erro.isEmpty())
            throw ERecusaRelogio(erro);
        return true;
    });
}

bool TRelogioPontoC::ReceberFotoUsuario(qint64 ACodigoNoRep, QIODevice *AFotoStream)
{
    if (!AFotoStream || ACodigoNoRep <= 0)
        return false;
    return operacao(*this, [&] {
        Prologo();
        configurarHttp(Rota(QStringLiteral("user_get_image")));
        // The reply is checked here through r.Sucesso() rather than left to operacao, so each
        // no-photo case returns false.
        const TRespostaHttp r = FHttp->Get(MontaURLBase() + Rota(QStringLiteral("user_get_image"))
                                           + QStringLiteral("&user_id=%1").arg(ACodigoNoRep));
        // no photo: an HTTP error, an empty body, or an error text where the picture should be
        if (!r.Sucesso() || r.Corpo.isEmpty() || !erroDaResposta(r.Corpo).isEmpty())
            return false;
        // A closed stream is opened for reading and writing, so the caller can read it after the
        // rewind.
        if (!AFotoStream->isOpen() && !AFotoStream->open(QIODevice::ReadWrite))
            return false;
        // A short write returns false.
        if (AFotoStream->write(r.Corpo) != r.Corpo.size())
            return false;
        if (!AFotoStream->isSequential())
            AFotoStream->seek(0);
        return true;
    });
}

QStringList TRelogioPontoC::ListarFotosUsuarios()
{
    QStringList codigos;
    operacao(*this, [&] {
        Prologo();
        try {
            Requisitar(Rota(QStringLiteral("user_list_images")), "{}");
        } catch (const EErroHttp &) {
            return;   // a clock without photos
        }
        // A reply without "user_ids" or without an array there gives no codes.
        for (const QJsonValue &v : TCJson::Objeto(lResponse).value(QStringLiteral("user_ids")).toArray()) {
            qint64 codigo = 0;
            // Values that Inteiro does not accept are skipped; codes are returned as decimal text.
            if (TCJson::Inteiro(v, QStringLiteral("user_ids"), codigo))
                codigos << QString::number(codigo);
        }
    });
    return codigos;
}
