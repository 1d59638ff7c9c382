/*
 * Sends settings that fit in one frame: the date and time, the daylight-saving start and end
 * dates, and the paper amounts. Each Execute packs its values into the frame's parameter and size
 * fields and passes them to EnviarAjuste, which adds the CPF and takes the clock's reply status as
 * the outcome. The protected constructor lets the low-paper command reuse the paper Execute with
 * its own code.
 */
#include "devices/rwtech/enviadatahora.h"

#include "devices/model/rotinasbytes.h"
#include "devices/rwtech/cifrapacote.h"

TcEnviaDataHora::TcEnviaDataHora(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComandoCPF(AOwner, vIP, vCPF)
{
}

void TcEnviaDataHora::Execute(const QDateTime &momento)
{
    QByteArray data;
    DataParaBytes(momento.date(), data);
    QByteArray hora;
    HoraParaBytes(momento.time(), hora);
    // The date fills the parameter field and the time fills the size field.
    EnviarAjuste(Codigo, data, hora);
}

TcEnviaHorarioVerao::TcEnviaHorarioVerao(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TCComandoCPF(AOwner, vIP, vCPF)
{
}

void TcEnviaHorarioVerao::Execute(const QDate &vDataInicio, const QDate &vDataFim)
{
    QByteArray inicio;
    DataParaBytes(vDataInicio, inicio);
    QByteArray fim;
    DataParaBytes(vDataFim, fim);
    // The start date takes the parameter field and the end date takes the size field.
    EnviarAjuste(Codigo, inicio, fim);
}

TcEnviaQTDPapel::TcEnviaQTDPapel(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TcEnviaQTDPapel(AOwner, vIP, vCPF, Codigo)
{
}

TcEnviaQTDPapel::TcEnviaQTDPapel(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF, int codigo)
    : TCComandoCPF(AOwner, vIP, vCPF)
    , FCodigo(codigo)
{
}

void TcEnviaQTDPapel::Execute(int QtdPapel)
{
    QByteArray milimetros;
    try {
        // The multiplication is widened to 64 bits so it cannot wrap, and 300 metres become 300000
        // millimetres in four bytes. Any EDispositivo from the conversion is reported as
        // EDadoRecusado naming the metres, before EnviarAjuste is called.
        InteiroParaBytes(4, qint64(QtdPapel) * 1000, milimetros);
    } catch (const EDispositivo &) {
        throw EDadoRecusado(QStringLiteral("Quantidade de papel inválida: %1 metros").arg(QtdPapel));
    }
    EnviarAjuste(FCodigo, milimetros, QByteArray(4, '\0'));
}

TcEnviaQTDPoucoPapel::TcEnviaQTDPoucoPapel(TREPRwTech *AOwner, const QString &vIP, const QString &vCPF)
    : TcEnviaQTDPapel(AOwner, vIP, vCPF, Codigo)
{
}
