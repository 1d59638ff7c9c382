#pragma once
#include "collection/legal/kpponto_acjef.h"
#include "collection/legal/kpponto_aej.h"
#include "collection/legal/kpponto_afd.h"
#include "collection/legal/kpponto_afdt.h"

#include <QObject>

// The legal-file component: one writer per file with the settings they share, a whole file
// written from a model in one call, AFD and AFDT files read into new models.
class TKpPonto : public QObject
{
public:
    explicit TKpPonto(QObject *AOwner = nullptr);
    ~TKpPonto() override;

    TErrorEvent OnError() const { return m_onError; }
    void setOnError(const TErrorEvent &valor);
    // Folder in front of every file name given to the save operations.
    QString Path() const { return m_path; }
    void setPath(const QString &valor) { m_path = valor; }
    QString Delimitador() const { return m_delimitador; }
    void setDelimitador(const QString &valor);
    bool ReplaceDelimitador() const { return m_replaceDelimitador; }
    void setReplaceDelimitador(bool valor);
    bool TrimString() const { return m_trimString; }
    void setTrimString(bool valor);
    QString CurMascara() const { return m_curMascara; }
    void setCurMascara(const QString &valor);
    // Offset written in the AEJ date-times ("-03:00" or "-0300"); empty = the machine's own.
    QString FusoHorario() const { return m_fusoHorario; }
    void setFusoHorario(const QString &valor) { m_fusoHorario = valor; }
    // The machine's offsets that the AEJ date-times take with no FusoHorario, worked out once
    // for the dates of a file; empty: asked of the system for each date-time.
    const std::shared_ptr<const KpPonto_AEJ::TDeslocamentoLocal> &DeslocamentoLocal() const { return m_deslocamento; }
    void setDeslocamentoLocal(std::shared_ptr<const KpPonto_AEJ::TDeslocamentoLocal> valor)
    {
        m_deslocamento = std::move(valor);
    }
    // Where the AEJ's lines already made wait for the file (beside it, on its disk); empty: the
    // system's temporary folder. Read when the model is cleared.
    QString PastaTemporaria() const { return m_pastaTemporaria; }
    void setPastaTemporaria(const QString &valor) { m_pastaTemporaria = valor; }
    // Every setting of origem that shapes a line or where lines wait, so that a writer of part of
    // origem's file writes it as origem would; not the path (where the file goes) nor the error
    // handler (a worker runs on a thread of its own, its errors reach the caller raised).
    void CopiarConfiguracoes(const TKpPonto &origem);

    TPonto_AFD &Ponto_AFD() { return *m_afd; }
    TPonto_AFDT &Ponto_AFDT() { return *m_afdt; }
    TPonto_ACJEF &Ponto_ACJEF() { return *m_acjef; }
    TPonto_AEJ &AEJ() { return *m_aej; }

    // Each writes Path + Arquivo through a temporary file, clears the model and returns true.
    // Raises EKpErro with a Portuguese message on a missing name or a failed write; the model
    // then keeps its records and no partial file is left under the name.
    bool SaveFileTXT_AFD(const QString &Arquivo);
    bool SaveFileTXT_AFDT(const QString &Arquivo);
    bool SaveFileTXT_ACJEF(const QString &Arquivo);
    bool SaveFileTXT_AEJ(const QString &Arquivo);

    // Arquivo is a full name (Path is not used); the caller owns the result.
    std::unique_ptr<TPonto_AFD> ProcessarArquivo_AFD(const QString &Arquivo) const;
    std::unique_ptr<TPonto_AFDT> ProcessarArquivo_AFDT(const QString &Arquivo) const;

private:
    template <class Aplicar>
    void ParaCadaEscritor(Aplicar aplicar);
    QString NomeCompleto(const QString &Arquivo) const;
    void Gravar(const QString &Arquivo, const std::function<void(QIODevice &destino)> &escrever,
                const std::function<void()> &limpar);
    template <class W, class Montar>
    void GravarModelo(W &w, const QString &Arquivo, Montar montar);

    TErrorEvent m_onError;
    QString m_path;
    QString m_delimitador;
    bool m_replaceDelimitador = false;
    bool m_trimString = true;
    QString m_curMascara;
    QString m_fusoHorario;
    std::shared_ptr<const KpPonto_AEJ::TDeslocamentoLocal> m_deslocamento;
    QString m_pastaTemporaria; // before the writers: the AEJ's reads it when it is made
    std::unique_ptr<TPonto_AFD> m_afd;
    std::unique_ptr<TPonto_AFDT> m_afdt;
    std::unique_ptr<TPonto_ACJEF> m_acjef;
    std::unique_ptr<TPonto_AEJ> m_aej;
};
