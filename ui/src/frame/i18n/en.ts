// English wording, looked up by the exact Turkish text the code passes to translate().
// Each area adds its rows under its own heading, so the table stays readable as it grows.
export const englishDictionary: Readonly<Record<string, string>> = {
  // Shared words
  'İptal': 'Cancel',
  'Sil': 'Delete',
  'Kaydet': 'Save',
  'Kapat': 'Close',
  'Kaydı sil': 'Delete record',
  'Başlıksız': 'Untitled',
  'Başlık': 'Title',
  'Not': 'Note',
  'Açıklama': 'Description',
  'Bugün': 'Today',
  'Notlar': 'Notes',
  'Domain': 'Domain',
  // Record store
  'Bizde': 'Ours',
  'Müşteride': 'Client',
  'Yok': 'None',
};
