import { useId, useState, type ReactNode } from 'react';
import { amountFieldText, isAmountStart, readAmountText } from '../amountText';
import { useLanguage, useTranslate } from '../i18n/LanguageProvider';

export interface AmountFieldOptions {
  // The amount the field starts with.
  initial: unknown;
  // Called on every edit with the amount read, or NaN while the text is no amount (a form then refuses to save).
  onChange: (amount: number) => void;
  id?: string;
  label?: string;
  placeholder?: string;
  autoFocus?: boolean;
}

export interface AmountField {
  input: ReactNode;
  // The message under the field while its text is no amount; null otherwise.
  error: ReactNode;
}

// A money amount field with a decimal keyboard. It keeps the typed text, so "12," stays on screen while the
// amount already reads 12. Text that is no amount is named at the field, once the field is left or at once when
// it can no longer become one.
export function useAmountField({ initial, onChange, id, label, placeholder, autoFocus }: AmountFieldOptions): AmountField {
  const t = useTranslate();
  const { lang } = useLanguage();
  const errorId = useId();
  const [text, setText] = useState(() => amountFieldText(initial, lang));
  const [focused, setFocused] = useState(false);
  const unreadable = readAmountText(text) === null;
  const showError = unreadable && (!focused || !isAmountStart(text));
  const input = (
    <input
      id={id}
      type="text"
      inputMode="decimal"
      autoComplete="off"
      aria-label={label}
      aria-invalid={showError || undefined}
      aria-describedby={showError ? errorId : undefined}
      autoFocus={autoFocus}
      placeholder={placeholder}
      value={text}
      onFocus={() => setFocused(true)}
      onBlur={() => setFocused(false)}
      onChange={(event) => {
        setText(event.target.value);
        onChange(readAmountText(event.target.value) ?? Number.NaN);
      }}
    />
  );
  const error = showError ? (
    <div id={errorId} className="fld-err" role="alert">
      {t('Tutar okunamadı. Örnek: 12,50')}
    </div>
  ) : null;
  return { input, error };
}
