#include "collection/legal/kpponto_aej.h"

#include "collection/legal/arquivotexto.h"
#include "collection/legal/kpponto.h"
#include "core/base/encoding.h"

#include <QRegularExpression>

#include <initializer_list>

namespace KpPonto_AEJ {

namespace {

enum class Regra { ComoEsta, Zeros, Brancos };

// One field of an AEJ line: width, how it is filled and where its value comes from (the
// zone is the owner's, read when the line is built). Each record's layout is one table
// below; the columns follow from the widths.
template <class R>
struct Campo
{
    int tamanho;
    Regra regra;
    QString (*valor)(const R &, const QString &fuso);
};

template <class R>
QString MontarLinha(const R &registro, const QString &fuso, std::initializer_list<Campo<R>> campos)
{
    QString linha;
    linha.reserve(400);
    for (const Campo<R> &c : campos) {
        const QString v = c.valor(registro, fuso);
        switch (c.regra) {
        case Regra::ComoEsta:
            linha += v;
            break;
        case Regra::Zeros:
            linha += registro.LFill(v, c.tamanho, false, u'0');
            break;
        case Regra::Brancos:
            linha += registro.RFill(v, c.tamanho, u' ');
            break;
        }
    }
    return linha + QStringLiteral("\r\n");
}

// A local time inside a summer-time gap makes the QDateTime invalid while its date and time
// are still the ones given: only a value with no date counts as the zero date.
QDateTime DataHoraOuZero(const QDateTime &d)
{
    return d.date().isValid() ? d : DataHoraZero();
}

QString Data(const QDateTime &d)
{
    const QDate x = DataHoraOuZero(d).date();
    return QStringLiteral("%1-%2-%3")
        .arg(x.year(), 4, 10, QChar(u'0'))
        .arg(x.month(), 2, 10, QChar(u'0'))
        .arg(x.day(), 2, 10, QChar(u'0'));
}

QString FusoDoDono(const TKpPonto *owner)
{
    return owner ? owner->FusoHorario() : QString();
}

QString Offset(int segundos)
{
    const QChar sinal = segundos < 0 ? u'-' : u'+';
    const int m = std::abs(segundos) / 60;
    return QStringLiteral("%1%2%3").arg(sinal).arg(m / 60, 2, 10, QChar(u'0')).arg(m % 60, 2, 10, QChar(u'0'));
}

} // namespace

QString NormalizarFusoHorario(const QString &fuso)
{
    static const QRegularExpression re(QStringLiteral("^([+-])(\\d{1,2})(?::?(\\d{2}))?$"));
    const QString t = TrimTXT(fuso);
    const QRegularExpressionMatch m = re.match(t);
    const int horas = m.hasMatch() ? m.captured(2).toInt() : 99;
    const int minutos = m.hasMatch() && m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    if (!m.hasMatch() || horas > 14 || minutos > 59)
        throw EKpErro(QStringLiteral("Fuso horário inválido: \"%1\". Informe o deslocamento como -03:00 ou -0300.")
                          .arg(fuso));
    return QStringLiteral("%1%2%3").arg(m.captured(1)).arg(horas, 2, 10, QChar(u'0')).arg(minutos, 2, 10, QChar(u'0'));
}

QString TextoDataHoraAEJ(const QDateTime &valor, const QString &fusoHorario)
{
    const QDateTime v = DataHoraOuZero(valor);
    const QTime hora = v.time().isValid() ? v.time() : QTime(0, 0);
    QString zona;
    if (TrimTXT(fusoHorario).isEmpty()) {
        // The stored time is the clock's local time: say which offset that was, never "Z".
        // A time the summer-time change skipped takes the offset in force before it.
        const QDateTime local(v.date(), hora, Qt::LocalTime);
        const QDateTime antes(v.date().addDays(-1), hora, Qt::LocalTime);
        zona = Offset((local.isValid() ? local : antes).offsetFromUtc());
    } else {
        zona = NormalizarFusoHorario(fusoHorario);
    }
    const QString texto = QStringLiteral("%1T%2:%3:00%4")
                              .arg(Data(v))
                              .arg(hora.hour(), 2, 10, QChar(u'0'))
                              .arg(hora.minute(), 2, 10, QChar(u'0'))
                              .arg(zona);
    TKpTXTClass semAjuste;
    return semAjuste.LFill(texto, 24, false, u'0');
}

#define CAMPO(R, expr) [](const R &r, const QString &fuso) -> QString { Q_UNUSED(r) Q_UNUSED(fuso) return expr; }

QString TCabecalho::GetStr() const
{
    using R = TCabecalho;
    return MontarLinha<R>(*this, FusoDoDono(m_owner),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpIdtEmpregador))},
                              {14, Regra::Zeros, CAMPO(R, r.idtEmpregador)},
                              {14, Regra::Zeros, CAMPO(R, r.caepf)},
                              {12, Regra::Zeros, CAMPO(R, r.cno)},
                              {150, Regra::Brancos, CAMPO(R, r.razaoOuNome)},
                              {10, Regra::Zeros, CAMPO(R, Data(r.dataInicialAej))},
                              {10, Regra::Zeros, CAMPO(R, Data(r.dataFinalAej))},
                              {24, Regra::ComoEsta, CAMPO(R, TextoDataHoraAEJ(r.dataHoraGerAej, fuso))},
                              {3, Regra::ComoEsta, CAMPO(R, r.versaoAej())},
                          });
}

QString TRegistro02::GetStr() const
{
    using R = TRegistro02;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Zeros, CAMPO(R, r.idRepAej)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpRep))},
                              {17, Regra::Zeros, CAMPO(R, r.nrRep)},
                          });
}

QString TRegistro03::GetStr() const
{
    using R = TRegistro03;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Zeros, CAMPO(R, r.idtVinculoAej)},
                              {11, Regra::Zeros, CAMPO(R, r.cpf)},
                              {150, Regra::Brancos, CAMPO(R, r.nomeEmp)},
                          });
}

QString TRegistro04::GetStr() const
{
    using R = TRegistro04;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {30, Regra::Brancos, CAMPO(R, r.codHorContratual)},
                              {12, Regra::Brancos, CAMPO(R, QString::number(r.durJornada))},
                              {4, Regra::Zeros, CAMPO(R, r.hrEntrada01)},
                              {4, Regra::Zeros, CAMPO(R, r.hrSaida01)},
                              {4, Regra::Brancos, CAMPO(R, r.hrEntrada02)},
                              {4, Regra::Brancos, CAMPO(R, r.hrSaida02)},
                          });
}

QString TRegistro05::GetStr() const
{
    using R = TRegistro05;
    return MontarLinha<R>(*this, FusoDoDono(m_owner),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, r.idtVinculoAej)},
                              {24, Regra::ComoEsta, CAMPO(R, TextoDataHoraAEJ(r.dataHoraMarc, fuso))},
                              {9, Regra::Brancos, CAMPO(R, r.idRepAej)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpMarc))},
                              {3, Regra::Zeros, CAMPO(R, QString::number(r.seqEntSaida))},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.fonteMarc))},
                              {30, Regra::Brancos, CAMPO(R, r.codHorContratual)},
                              {150, Regra::Brancos, CAMPO(R, r.motivo)},
                          });
}

QString TRegistro06::GetStr() const
{
    using R = TRegistro06;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, r.idtVinculoAej)},
                              {30, Regra::Brancos, CAMPO(R, r.matEsocial)},
                          });
}

QString TRegistro07::GetStr() const
{
    using R = TRegistro07;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, r.idtVinculoAej)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tipoAusenOuComp))},
                              {10, Regra::Zeros, CAMPO(R, Data(r.data))},
                              {12, Regra::Brancos, CAMPO(R, r.qtMinutos)},
                              {9, Regra::Brancos, CAMPO(R, r.tipoMovBH)},
                          });
}

QString TRegistro08::GetStr() const
{
    using R = TRegistro08;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {150, Regra::Brancos, CAMPO(R, r.nomeProg)},
                              {8, Regra::Brancos, CAMPO(R, r.versaoProg)},
                              {1, Regra::ComoEsta, CAMPO(R, EnumeradoParaStr(r.tpIdtDesenv))},
                              {14, Regra::Zeros, CAMPO(R, r.idtDesenv)},
                              {150, Regra::Brancos, CAMPO(R, r.razaoNomeDesenv)},
                              {50, Regra::Brancos, CAMPO(R, r.emailDesenv)},
                          });
}

QString TTrailer::GetStr() const
{
    using R = TTrailer;
    return MontarLinha<R>(*this, QString(),
                          {
                              {2, Regra::ComoEsta, CAMPO(R, r.tipoReg())},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg01->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg02->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg03->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg04->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg05->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg06->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg07->Count()))},
                              {9, Regra::Brancos, CAMPO(R, QString::number(r.m_reg08->Count()))},
                          });
}

QString TAssinaturaDigital::GetStr() const
{
    using R = TAssinaturaDigital;
    return MontarLinha<R>(*this, QString(), {{100, Regra::Brancos, CAMPO(R, r.assinDigital)}});
}

#undef CAMPO

} // namespace KpPonto_AEJ

using namespace KpPonto_AEJ;

TPonto_AEJ::TPonto_AEJ(const TKpPonto *AOwner)
    : m_owner(AOwner)
{
    LimpaRegistros();
}

void TPonto_AEJ::LimpaRegistros()
{
    // The trailer points at the lists: it is rebuilt first so it never outlives them.
    m_trailer.reset();
    m_cabecalho = std::make_unique<TCabecalhoList>(m_owner);
    m_registro02 = std::make_unique<TRegistro02List>();
    m_registro03 = std::make_unique<TRegistro03List>();
    m_registro04 = std::make_unique<TRegistro04List>();
    m_registro05 = std::make_unique<TRegistro05List>(m_owner);
    m_registro06 = std::make_unique<TRegistro06List>();
    m_registro07 = std::make_unique<TRegistro07List>();
    m_registro08 = std::make_unique<TRegistro08List>();
    m_trailer = std::make_unique<TTrailer>(m_cabecalho.get(), m_registro02.get(), m_registro03.get(),
                                           m_registro04.get(), m_registro05.get(), m_registro06.get(),
                                           m_registro07.get(), m_registro08.get());
    m_assinatura = std::make_unique<TAssinaturaDigital>();
}

QString TPonto_AEJ::TextoArquivo() const
{
    QString out;
    out += m_cabecalho->GetStr();
    out += m_registro02->GetStr();
    out += m_registro03->GetStr();
    out += m_registro04->GetStr();
    out += m_registro05->GetStr();
    out += m_registro06->GetStr();
    out += m_registro07->GetStr();
    out += m_registro08->GetStr();
    out += m_trailer->GetStr();
    out += m_assinatura->GetStr();
    return out;
}

void TPonto_AEJ::SaveToFile(const QString &sFileName)
{
    if (sFileName.isEmpty())
        throw EKpErro(QStringLiteral("Nome do arquivo não informado!"));
    GravarArquivoCompleto(sFileName, ParaWindows1252(TextoArquivo()));
    LimpaRegistros();
}
