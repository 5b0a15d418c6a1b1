// I testi italiani dell'interfaccia.
#include "ui/locale_format.h"
#include "ui/strings_tables.h"

namespace tarvela::ui {

Strings italianStrings() {
  Strings s;
  s.locale = QStringLiteral("it-IT");

  s.appTitle = QStringLiteral("Tarvela");
  s.sectionReduce = QStringLiteral("Riduci");
  s.sectionRestore = QStringLiteral("Ripristina");
  s.sectionMore = QStringLiteral("Altro");
  s.navLabel = QStringLiteral("Sezioni");
  s.themeDark = QStringLiteral("Passa al tema scuro");
  s.themeLight = QStringLiteral("Passa al tema chiaro");
  s.clearAll = QStringLiteral("Cancella tutto");
  s.clearWarning = QStringLiteral(
      "Cancelli la mappa, tutti i dizionari salvati e le preferenze da questo dispositivo. Non potrai più "
      "ripristinare i dati nei testi già elaborati. Noi non ne abbiamo copia.");
  s.cleared = QStringLiteral("Tutto cancellato da Tarvela.");
  s.clearFailed = QStringLiteral(
      "La sessione è stata svuotata, ma non è stato possibile cancellare tutti i dati salvati. Riprova oppure "
      "chiudi Tarvela e rimuovi le sue impostazioni.");
  s.leaveQuestion = QStringLiteral(
      "La mappa di questa sessione non è stata salvata in un file. Se esci ora non potrai rimettere i dati veri "
      "nella risposta dell’AI. Vuoi uscire comunque?");
  s.close = QStringLiteral("Chiudi");
  s.trademarks = QStringLiteral(
      "ChatGPT è un marchio di OpenAI; Claude è un marchio di Anthropic. Tarvela non è affiliata, sponsorizzata o "
      "approvata da loro.");
  s.leaves = QStringLiteral("Verifica la destinazione prima di condividere.");
  s.yes = QStringLiteral("Sì");
  s.no = QStringLiteral("No");
  s.cancel = QStringLiteral("Annulla");

  s.copy = QStringLiteral("Copia");
  s.copiedShort = QStringLiteral("Copiato.");
  s.copyFailed = QStringLiteral("Copia non riuscita: usa «Scarica».");
  s.download = QStringLiteral("Scarica");
  s.converting = QStringLiteral("Preparazione del file in corso…");
  s.splitting = [](int n) { return QStringLiteral("Divisione in parti in corso… %1%").arg(n); };
  s.fileSuffix = QStringLiteral("tarvela");
  s.partSuffix = QStringLiteral("parte");

  s.nav.tool = QStringLiteral("Strumento");
  s.nav.terms = QStringLiteral("Termini");
  s.nav.privacy = QStringLiteral("Privacy");
  s.nav.cookies = QStringLiteral("Cookie");
  s.nav.verify = QStringLiteral("Verifica");
  s.nav.contacts = QStringLiteral("Contatti");
  s.nav.info = QStringLiteral("Informazioni");
  s.modes.snella = QStringLiteral("Snella");
  s.modes.fedele = QStringLiteral("Fedele");
  s.modes.domanda = QStringLiteral("Per la domanda");
  s.formats.md = QStringLiteral("Markdown");
  s.formats.txt = QStringLiteral("Testo");
  s.formats.pdf = QStringLiteral("PDF");
  s.limits = {QStringLiteral("Nessuna divisione"), QStringLiteral("50.000 token per parte"),
              QStringLiteral("100.000 token per parte"), QStringLiteral("180.000 token per parte")};

  s.tabPrepare = QStringLiteral("Riduci");
  s.upload = QStringLiteral("Carica file");
  s.uploadHint = QStringLiteral("Trascina qui un file PDF, DOCX, TXT o MD, oppure fai clic per sceglierlo");
  s.chooseFiles = QStringLiteral("Scegli i file");
  s.dropChange = QStringLiteral(" · trascina un altro file per cambiarlo");
  s.dropZoneName = QStringLiteral("Carica file: PDF, DOCX, TXT, MD");
  s.pagesUnknown = QStringLiteral("pagine —");
  s.pageCount = [](int n) {
    return n == 1 ? QStringLiteral("1 pagina") : formatNumber(n, Language::it) + QStringLiteral(" pagine");
  };
  s.statusProcessing = QStringLiteral("in elaborazione");
  s.statusReady = QStringLiteral("pronto");
  s.statusPassword = QStringLiteral("protetto da password");
  s.statusUnprocessable = QStringLiteral("non elaborabile");
  s.statusRetry = QStringLiteral("Riprova");
  s.statusQueued = QStringLiteral("in coda");
  s.removeFile = QStringLiteral("Rimuovi file");
  s.pasteLabel = QStringLiteral("Incolla testo");
  s.pastePlaceholder = QStringLiteral("Incolla qui il testo (una mail, delle istruzioni, un pezzo di contratto)…");
  s.pasteName = QStringLiteral("Testo da ridurre e proteggere");
  s.pasteUse = QStringLiteral("Usa testo");
  s.pasteFileName = QStringLiteral("testo-incollato.txt");
  s.limitLine = [](int pages) {
    return QStringLiteral("Fino a %1 pagine · Elaborazione sul tuo computer").arg(pages);
  };
  s.severalFiles = [](const QString& name) {
    return QStringLiteral("Hai trascinato più file: viene caricato solo il primo, %1. Carica gli altri uno alla "
                          "volta.")
        .arg(name);
  };
  s.errFolder = QStringLiteral("Non si può caricare una cartella: scegli o trascina i file che contiene.");
  s.errUnreadableFile = QStringLiteral(
      "Non riusciamo ad aprire il file: forse è stato spostato, cancellato o è bloccato da un altro programma.");

  s.protect = QStringLiteral("Proteggi");
  s.reduce = QStringLiteral("Riduci");
  s.formatLabel = QStringLiteral("Formato del file");
  s.modeLabel = QStringLiteral("Quanto ridurre");
  s.questionLabel = QStringLiteral("La tua domanda sul documento");
  s.questionPlaceholder = QStringLiteral("Per esempio: quando scade il contratto e come si disdice?");
  s.questionApply = QStringLiteral("Tieni solo il necessario");
  s.split = QStringLiteral("Dividi in parti:");

  s.working = QStringLiteral("Elaborazione in corso…");
  s.ocrStart = QStringLiteral("PDF scansionato: riconosco il testo sul tuo computer…");
  s.ocrPartial = [](int c, int t) {
    return QStringLiteral("PDF in parte scansionato (%1 pagine su %2): riconosco il testo sul tuo computer…")
        .arg(c)
        .arg(t);
  };
  s.ocrProgress = [](int page, int c) { return QStringLiteral("Pagina %1 di %2").arg(page).arg(c); };
  s.ocrNote = QStringLiteral("Il riconoscimento del documento avviene sul tuo computer, senza inviarlo a un server.");
  s.ocrCancel = QStringLiteral("Annulla");
  s.ocrCancelled = QStringLiteral("Riconoscimento annullato.");
  s.ocrDone = [](int p) {
    return QStringLiteral("Testo riconosciuto con l'OCR su %1: controlla nomi e numeri prima di proteggere.")
        .arg(p == 1 ? QStringLiteral("1 pagina") : QStringLiteral("%1 pagine").arg(p));
  };
  s.errNoText = QStringLiteral("Nel file non c'è testo da leggere.");
  s.errNoTextOcr = QStringLiteral(
      "Anche dopo il riconoscimento del testo (OCR) non abbiamo trovato parole leggibili: l'immagine è forse "
      "troppo sfocata o vuota.");
  s.errOcrFailed =
      QStringLiteral("Il riconoscimento del testo non è partito. Riprova: il file non è uscito dal computer.");
  s.errTooManyPages = [](int pages) {
    return QStringLiteral("Questo documento ha circa %1 pagine: Tarvela elabora fino a 500 pagine. Dividilo in "
                          "parti più piccole.")
        .arg(formatNumber(pages, Language::it));
  };
  s.unprocessedPages = [](const QString& pages) {
    return QStringLiteral("Parti non elaborate: le pagine %1 hanno testo assente o insufficiente, anche dopo "
                          "l’eventuale OCR. Il risultato non copre tutto il documento: controlla queste pagine "
                          "nell’originale.")
        .arg(pages);
  };

  s.resultTitle = QStringLiteral("Risultato");
  s.lessForAi = QStringLiteral(" % in meno per l’AI · ");
  s.pagesWord = [](int n) { return n == 1 ? QStringLiteral("pagina") : QStringLiteral("pagine"); };
  s.coveredItems = [](int n) {
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("dato coperto") : QStringLiteral("dati coperti"));
  };
  s.reviewNeeded = QStringLiteral(
      "Controlla le parti evidenziate (nomi, indirizzi, date e altri dati) prima di incollare. Il riconoscimento "
      "aiuta, non garantisce.");
  s.noDataFound = QStringLiteral("Nessun dato trovato: controlla comunque il testo prima di incollarlo.");
  s.resultEditorName = QStringLiteral("Testo del risultato");
  s.copyText = QStringLiteral("Copia testo");
  s.copyUnprotected = QStringLiteral("Copia testo NON protetto");
  s.otherActions = QStringLiteral("Altre azioni");
  s.sendChatGPT = QStringLiteral("Invia a ChatGPT");
  s.sendClaude = QStringLiteral("Invia a Claude");
  s.sendCopiedOpen = [](const QString& name) {
    return QStringLiteral("Testo copiato: incollalo nella chat di %1 che si è aperta.").arg(name);
  };
  s.copied = QStringLiteral("Testo copiato. ");
  s.newFile = QStringLiteral("Nuovo file");
  s.tileDrag = QStringLiteral("trascinalo sul desktop o nella chat");
  s.tileTooltip = QStringLiteral("Trascinalo nella chat di Claude o ChatGPT, oppure clicca per scaricarlo");
  s.dropDelivered = QStringLiteral("Consegnato: la destinazione ha ricevuto il file o il testo.");
  s.dropNotDelivered = QStringLiteral(
      "La destinazione non l'ha accettato. Usa «Copia testo» e incolla nella chat (Ctrl+V): un testo lungo "
      "diventa un allegato. Oppure «Scarica» e trascina il file salvato.");
  s.saved = [](const QString& name) { return QStringLiteral("Salvato: %1").arg(name); };
  s.saveFailed = QStringLiteral("Non è stato possibile salvare il file lì. Scegli un'altra cartella e riprova.");

  s.protectBackOn = QStringLiteral("Riaccendi Proteggi");
  s.receipt = QStringLiteral("Ricevuta");
  s.mapHint = QStringLiteral("Per rimettere i dati veri nella risposta dell’AI usa «Ripristina i dati»");
  s.saveMap = QStringLiteral("Scarica la mappa cifrata");
  s.passPlaceholder = QStringLiteral("Frase segreta (almeno 8 caratteri)");
  s.passLabel = QStringLiteral("Frase segreta");
  s.mapSaved = QStringLiteral("Mappa cifrata scaricata. Senza la frase segreta non si apre: conservala.");
  s.mapSaving = QStringLiteral("Cifratura della mappa in corso…");
  s.passTooShort = QStringLiteral("La frase segreta deve avere almeno 8 caratteri.");
  s.passBlank = QStringLiteral("Una frase segreta fatta solo di spazi non protegge nulla: scegline una con lettere, "
                               "cifre o simboli.");
  s.historyFull = QStringLiteral(
      "Cronologia della sessione piena: nuove uscite bloccate. Le versioni già uscite restano disponibili. Scarica "
      "la mappa prima di cancellare la sessione.");
  s.exportBlocked = QStringLiteral("Uscita bloccata: impossibile conservare con certezza la versione da ripristinare.");
  s.placeholdersChanged = QStringLiteral(
      "Segnaposto modificati: ripristina le etichette originali per proseguire. Non si possono cambiare numeri, "
      "ordine o identità. Per aggiungere o togliere protezioni torna alla revisione.");
  s.errNotFound = [](const QString& value) { return QStringLiteral("«%1» non compare nel testo.").arg(value); };

  s.previewName = QStringLiteral("Anteprima esatta del testo da condividere (mappa di ripristino esclusa)");
  s.protectThis = QStringLiteral("Proteggi questo");
  s.uncoveredTip = QStringLiteral("Da controllare: candidati non protetti e numeri lunghi");
  s.pasteTooLong = QStringLiteral(
      "Il testo incollato è troppo lungo: il risultato può contenere al massimo 20.000.000 di caratteri. Non è "
      "stato incollato nulla.");
  s.dropRefused = QStringLiteral(
      "Il testo del risultato non accetta contenuti trascinati. Per caricare un file, trascinalo nell'area di "
      "caricamento.");

  s.tabRestore = QStringLiteral("Ripristina");
  s.restoreReading = QStringLiteral("Lettura del file…");
  s.replyPlaceholder = QStringLiteral("Incolla o trascina la risposta dell’AI");
  s.replyLabel = QStringLiteral("Risposta dell'AI");
  s.uploadReply = QStringLiteral("Carica risposta");
  s.replyFileName = QStringLiteral("File risposta");
  s.restoreFormat = QStringLiteral("Formato");
  s.restoreFormats.original = QStringLiteral("Come l'originale");
  s.restoreFormats.md = QStringLiteral("Markdown");
  s.restoreFormats.txt = QStringLiteral("Testo");
  s.restoreFormats.pdf = QStringLiteral("PDF");
  s.restoreFormats.docx = QStringLiteral("Word");
  s.restoreSessionFiles = QStringLiteral("Documento");
  s.restoreMapFiles = QStringLiteral("Mappa");
  s.restoreDocumentName = QStringLiteral("Documento ");
  s.restorePlaceholders = QStringLiteral(" segnaposto");
  s.restoreMultipleBlocked = QStringLiteral(
      "Questa mappa contiene più documenti. Il ripristino è disattivato: carica una mappa con un solo documento.");
  s.restoreLegacyBlocked = QStringLiteral(
      "Questo file è stato creato con una versione precedente: ripristina dal documento originale.");
  s.noMap = QStringLiteral(
      "Nella risposta ci sono segnaposto, ma Tarvela non ha la mappa: la mappa della sessione si perde chiudendo "
      "Tarvela o con «Cancella tutto». Carica la mappa cifrata che hai salvato.");
  s.useSession = QStringLiteral("Mappa corrente");
  s.mapFile = QStringLiteral("Mappa cifrata");
  s.passShort = QStringLiteral("Frase segreta");
  s.restore = QStringLiteral("Ripristina");
  s.mapUnreadable = QStringLiteral("Il file della mappa non è leggibile.");
  s.loadMap = QStringLiteral("Carica la mappa cifrata (.tarvela-mappa.json).");
  s.restoreHint = QStringLiteral(
      "Si ripristinano solo etichette riconducibili alla mappa. I segnaposto sconosciuti restano visibili. Un numero "
      "cambiato in quello di un’altra voce valida non è rilevabile dal solo testo: verifica le identità con "
      "l’originale.");
  s.restoreUncertain = QStringLiteral(
      "Versione non riconoscibile con certezza: i segnaposto ambigui restano visibili per evitare dati di un altro "
      "documento.");
  s.restoreAltered = QStringLiteral("Segnaposto alterati rilevati");
  s.restored = QStringLiteral("Segnaposto ripristinati: ");
  s.unknown = QStringLiteral(" Non riconosciuti: ");
  s.restoredFile = QStringLiteral("risposta-ripristinata.md");

  s.moreTitle = QStringLiteral("Altro");
  s.language = QStringLiteral("Lingua");
  s.languageGroup = QStringLiteral("Lingua / Language");
  s.help = QStringLiteral("Aiuto");
  s.guide = QStringLiteral("Guida");
  s.support = QStringLiteral("Supporto");
  s.contact = QStringLiteral("Contatti");
  s.information = QStringLiteral("Informazioni");
  s.data = QStringLiteral("Dati");
  s.clearDictionaries = QStringLiteral("Cancella dizionari");
  s.clearDictionariesQuestion = QStringLiteral(
      "Cancellare definitivamente tutti i dizionari salvati su questo computer? Non potrai recuperarli. Premi "
      "Annulla per conservarli.");
  s.dictionariesCleared = QStringLiteral(
      "Dizionario cancellato da questo computer. Le voci già aperte restano nella sessione fino a «Cancella "
      "tutto».");
  s.dictionariesFailed = QStringLiteral("Non è stato possibile cancellare i dizionari salvati. Riprova.");
  s.recommendName = QStringLiteral("Consiglia Tarvela");
  s.recommend = QStringLiteral("Consiglia");
  s.recommendShareText = QStringLiteral(
      "Uso Tarvela per proteggere i dati prima di incollarli in ChatGPT o Claude — sul mio computer, gratis "
      "per iniziare.");
  s.recommendCopied = QStringLiteral("Link copiato");
  s.recommendFailed = QStringLiteral("Impossibile copiare il link. Riprova.");
  s.makerLine = QStringLiteral("Tarvela · sviluppatori di Tarvela");

  s.contactTitle = QStringLiteral("Contatti");
  s.recommendTitle = QStringLiteral("Consiglia");
  s.email = QStringLiteral("Email");
  s.message = QStringLiteral("Messaggio");
  s.privacyRead = QStringLiteral("Ho letto la ");
  s.privacyLink = QStringLiteral("Privacy");
  s.send = QStringLiteral("Invia");
  s.sending = QStringLiteral("Invio…");
  s.messageReceived = QStringLiteral("Messaggio ricevuto");
  s.deliveryFailed = QStringLiteral("Consegna non confermata. Riprova.");
  s.recommendMessage = QStringLiteral("Consiglio Tarvela.");

  s.pageNotFound = QStringLiteral("Questa pagina non è disponibile.");
  return s;
}

}  // namespace tarvela::ui
