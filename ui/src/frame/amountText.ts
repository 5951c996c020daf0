// Money amounts as the user types them: "12,50" (the Turkish decimal comma), "12.50" and "12" all read as numbers.
// The fields are plain text fields: a number field reads "12,50" as nothing in one engine and as 1250 in another.
// Digit grouping is not read ("1.250,50" is no amount): one separator can only be taken as the decimal one.
// A dot before exactly three digits after a leading group of one to three ("1.250", "12.500") is how Turkish
// writes thousands, so it is no amount either rather than read as 1.25; "0.125" and "12.50" cannot be grouping.
import type { Lang } from './i18n/translate';

const amountPattern = /^-?(\d+[.,]?\d*|[.,]\d+)$/;
const groupedThousands = /^-?[1-9]\d{0,2}\.\d{3}$/;

// The typed amount, 0 for an empty field, or null for text that is no amount.
export function readAmountText(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return 0;
  if (!amountPattern.test(trimmed) || groupedThousands.test(trimmed)) return null;
  const value = Number(trimmed.replace(',', '.'));
  return Number.isFinite(value) ? value : null;
}

// A text that may still become an amount while it is being typed: a sign or a separator alone.
export function isAmountStart(text: string): boolean {
  return /^-?[.,]?$/.test(text.trim());
}

// What a field shows for a stored amount: nothing for 0 (the placeholder shows), else its plain digits with the
// decimal mark of the language shown ("12,5" in Turkish, "12.5" in English), as the tables write it.
export function amountFieldText(value: unknown, lang: Lang): string {
  if (typeof value !== 'number' || !Number.isFinite(value) || value === 0) return '';
  const digits = String(value);
  return lang === 'tr' ? digits.replace('.', ',') : digits;
}
