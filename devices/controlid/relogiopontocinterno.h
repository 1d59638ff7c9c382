#pragma once
// Shared by the units of TRelogioPontoC; not for its callers.
#include "core/rede/httpcliente.h"
#include "devices/controlid/relogiopontoc.h"

#include <QJsonObject>
#include <exception>

namespace ControlIdInterno {

// Latest moment a four-digit year holds (9999-12-31 23:59:59) as a Unix second count.
constexpr qint64 kMaiorMomento = 253402300799;

// The clock answered with an "error" member, or with something other than what was asked.
class ERecusaRelogio : public ERelogioPontoC {
public:
    explicit ERecusaRelogio(const QString &erro)
        : ERelogioPontoC(QStringLiteral("O relógio de ponto recusou o pedido: %1").arg(erro)), Erro(erro)
    {
    }
    ERecusaRelogio(const QString &erro, const QString &mensagem) : ERelogioPontoC(mensagem), Erro(erro) {}
    QString Erro;   // short, for a list
};

// The "error" member of a reply body; empty when there is none.
QString erroDaResposta(const QByteArray &corpo);
// The clock answered and said no (an HTTP status outside 2xx, or an "error" member): what a
// fallback route may answer instead. Not reaching the clock at all is no refusal.
bool recusado(const std::exception &e);
// Short reason of a refusal for a list of users: the clock's text, else the status line.
QString motivoCurto(const std::exception &e);
// "changes" of a modify or destroy reply; -1 when the reply does not say.
qint64 mudancas(const QString &resposta);
// Called while the fallback's error is being handled: raises the more useful of the two
// failures. A fallback route the clock lacks (404) says less than why the first was refused.
[[noreturn]] void relancarMaisUtil(const TRelogioPontoC &r, const std::exception_ptr &primeiro,
                                   const std::exception &segundo);

// Runs an operation; a request error leaving it becomes the driver's error with its message.
template <typename F>
auto operacao(const TRelogioPontoC &r, F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const EErroHttp &e) {
        throw ERelogioPontoC(r.MotivoFalha(e));
    }
}

}
