/*
 * Holds one writer for each legal file (AFD, AFDT, ACJEF, AEJ) and keeps the formatting settings
 * they share in step: each setter stores the value and hands it to all four writers. Saving joins
 * Path with the given name, builds the whole text from the model, writes it with
 * GravarArquivoCompleto, and clears the model only after the write has succeeded. For the numbered
 * files, the line counter and the trailer are taken before building and put back if anything
 * fails, so a second try numbers from the same start. Reading AFD and AFDT files goes straight to
 * the models' own readers.
 */
#include "collection/legal/kpponto.h"

#include "collection/legal/arquivotexto.h"
#include "core/base/datafolder.h"
#include "core/base/encoding.h"

#include <QIODevice>

TKpPonto::TKpPonto(QObject *AOwner)
    : QObject(AOwner),
      m_path(JuntarCaminho(PastaDados(), QString())),
      m_afd(std::make_unique<TPonto_AFD>()),
      m_afdt(std::make_unique<TPonto_AFDT>()),
      m_acjef(std::make_unique<TPonto_ACJEF>()),
      m_aej(std::make_unique<TPonto_AEJ>(this))
{
    // Only the default folder gets a slash added here; a Path given later through setPath is kept
    // as given.
    if (!m_path.endsWith(u'/'))
        m_path += u'/';
    // These calls run in the body, not the initializer list, because each setter reaches the
    // writers, which must already exist; they also give every writer the same starting settings.
    setDelimitador(QString());
    setCurMascara(QString());
    setTrimString(true);
    setReplaceDelimitador(false);
}

TKpPonto::~TKpPonto() = default;

template <class Aplicar>
void TKpPonto::ParaCadaEscritor(Aplicar aplicar)
{
    // The settings live on the writers' common TKpTXTClass base, so one lambda serves all four.
    aplicar(static_cast<TKpTXTClass &>(*m_afd));
    aplicar(static_cast<TKpTXTClass &>(*m_afdt));
    aplicar(static_cast<TKpTXTClass &>(*m_acjef));
    aplicar(static_cast<TKpTXTClass &>(*m_aej));
}

void TKpPonto::setOnError(const TErrorEvent &valor)
{
    m_onError = valor;
    ParaCadaEscritor([&](TKpTXTClass &e) { e.setOnError(valor); });
}

void TKpPonto::setDelimitador(const QString &valor)
{
    m_delimitador = valor;
    ParaCadaEscritor([&](TKpTXTClass &e) { e.setDelimitador(valor); });
}

void TKpPonto::setReplaceDelimitador(bool valor)
{
    m_replaceDelimitador = valor;
    ParaCadaEscritor([&](TKpTXTClass &e) { e.setReplaceDelimitador(valor); });
}

void TKpPonto::setTrimString(bool valor)
{
    m_trimString = valor;
    ParaCadaEscritor([&](TKpTXTClass &e) { e.setTrimString(valor); });
}

void TKpPonto::setCurMascara(const QString &valor)
{
    m_curMascara = valor;
    ParaCadaEscritor([&](TKpTXTClass &e) { e.setCurMascara(valor); });
}

void TKpPonto::CopiarConfiguracoes(const TKpPonto &origem)
{
    // The setters are used so the copied settings also reach this object's writers. The zone, the
    // offset table and the temporary folder are only stored: the table is shared through the
    // shared_ptr, not copied.
    setDelimitador(origem.m_delimitador);
    setReplaceDelimitador(origem.m_replaceDelimitador);
    setTrimString(origem.m_trimString);
    setCurMascara(origem.m_curMascara);
    m_fusoHorario = origem.m_fusoHorario;
    m_deslocamento = origem.m_deslocamento;
    m_pastaTemporaria = origem.m_pastaTemporaria;
}

QString TKpPonto::NomeCompleto(const QString &Arquivo) const
{
    // Blank means empty after TrimTXT, so a name of spaces only is refused too, before any text is
    // built.
    if (TrimTXT(Arquivo).isEmpty() || TrimTXT(m_path).isEmpty())
        throw EKpErro(QStringLiteral("Caminho ou nome do arquivo não informado!"));
    return JuntarCaminho(m_path, Arquivo);
}

void TKpPonto::Gravar(const QString &Arquivo, const std::function<void(QIODevice &destino)> &escrever,
                      const std::function<void()> &limpar)
{
    const QString nome = NomeCompleto(Arquivo);
    try {
        // Failures come out as EKpErro: an EKpErro keeps its message, and a std::exception gives
        // its what() read as local 8-bit text. Anything else passes through unchanged.
        GravarArquivoCompleto(nome, escrever);
    } catch (const EKpErro &e) {
        throw EKpErro(e.Mensagem());
    } catch (const std::exception &e) {
        throw EKpErro(QString::fromLocal8Bit(e.what()));
    }
    // This is reached only when the write succeeded, so a failed save leaves the records in place
    // for another try.
    limpar();
}

template <class W, class Montar>
void TKpPonto::GravarModelo(W &w, const QString &Arquivo, Montar montar)
{
    // The writer advances NSR (and the AFD counts) while it builds: a failed write must leave
    // the model as it was, so both are put back when the file is not written.
    const int nsr = w.NSR();
    const auto trailer = w.Trailer();
    try {
        Gravar(Arquivo, [&](QIODevice &destino) { EscreverTudo(destino, ParaWindows1252(montar(w))); },
               [&w] { w.LimpaRegistros(); });
    } catch (...) {
        // The counter and trailer are put back whether the failure came from the name, the
        // building of the text or the write.
        w.setNSR(nsr);
        w.Trailer() = trailer;
        throw;
    }
}

bool TKpPonto::SaveFileTXT_AFD(const QString &Arquivo)
{
    GravarModelo(*m_afd, Arquivo, [](TPonto_AFD &w) {
        QString s = w.WriteCabecalho();
        s += w.WriteRegistro2();
        // Registro2 is written even when empty; the others are written only when they hold
        // records. The order of these calls is the order of the lines and of their numbers.
        if (!w.Registro3().isEmpty())
            s += w.WriteRegistro3();
        if (!w.Registro4().isEmpty())
            s += w.WriteRegistro4();
        if (!w.Registro5().isEmpty())
            s += w.WriteRegistro5();
        return s + w.WriteTrailer();
    });
    return true;
}

bool TKpPonto::SaveFileTXT_AFDT(const QString &Arquivo)
{
    GravarModelo(*m_afdt, Arquivo, [](TPonto_AFDT &w) {
        QString s = w.WriteCabecalho();
        if (!w.Registro2().isEmpty())
            s += w.WriteRegistro2();
        return s + w.WriteTrailer();
    });
    return true;
}

bool TKpPonto::SaveFileTXT_ACJEF(const QString &Arquivo)
{
    GravarModelo(*m_acjef, Arquivo, [](TPonto_ACJEF &w) {
        QString s = w.WriteCabecalho();
        if (!w.Registro2().isEmpty())
            s += w.WriteRegistro2();
        if (!w.Registro3().isEmpty())
            s += w.WriteRegistro3();
        return s + w.WriteTrailer();
    });
    return true;
}

bool TKpPonto::SaveFileTXT_AEJ(const QString &Arquivo)
{
    TPonto_AEJ &w = *m_aej;
    // The AEJ writes itself straight to the device, so there is no NSR or trailer to put back
    // here.
    Gravar(Arquivo, [&w](QIODevice &destino) { w.Gravar(destino); }, [&w] { w.LimpaRegistros(); });
    return true;
}

std::unique_ptr<TPonto_AFD> TKpPonto::ProcessarArquivo_AFD(const QString &Arquivo) const
{
    return TPonto_AFD::ProcessarArquivo(Arquivo);
}

std::unique_ptr<TPonto_AFDT> TKpPonto::ProcessarArquivo_AFDT(const QString &Arquivo) const
{
    return TPonto_AFDT::ProcessarArquivo(Arquivo);
}
