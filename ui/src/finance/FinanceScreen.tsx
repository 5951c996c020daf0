import { useMemo, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { DropdownSelect } from '../frame/ui/DropdownSelect';
import { RowButton } from '../frame/ui/RowButton';
import { ScreenHead } from '../frame/ui/ScreenHead';
import { formatDate } from '../store/records/model';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import type { FinanceEntry } from '../store/types';
import { FinanceEntryDialog } from './FinanceEntryDialog';
import { kindOf } from './financeEntry';
import { allMonths, listEntries, monthChoices, type KindFilter } from './financeList';
import { financeTotals, formatEntryAmount, showTotal, type TotalDisplay } from './money';
import { RateBar } from './RateBar';
import { useRates } from './useRates';
import './finance.css';

type DialogState = null | { entry: FinanceEntry | null };

export function FinanceScreen() {
  const t = useTranslate();
  const confirm = useConfirm();
  const finance = useStoreValue((s) => s.finance);
  const { addFinance, updateFinance, deleteFinance } = useStoreOps();
  const ratesState = useRates();
  const { rates, base } = ratesState;
  const [kind, setKind] = useState<KindFilter>('all');
  const [chosenMonth, setMonth] = useState(allMonths);
  const [dialog, setDialog] = useState<DialogState>(null);

  const months = useMemo(() => monthChoices(finance), [finance]);
  // A chosen month whose last entry went away falls back to all months instead of an empty list.
  const month = months.includes(chosenMonth) ? chosenMonth : allMonths;
  const listed = useMemo(() => listEntries(finance, kind, month), [finance, kind, month]);
  const totals = useMemo(() => financeTotals(listed), [listed]);
  const shown = {
    income: showTotal(totals.income, base, rates),
    expense: showTotal(totals.expense, base, rates),
    net: showTotal(totals.net, base, rates),
  };

  const remove = async (entry: FinanceEntry) => {
    const yes = await confirm({
      title: t('Kaydı sil'),
      message: t('Bu {tur} kaydı silinsin mi?', { tur: kindOf(entry) === 'income' ? t('gelir') : t('gider') }),
    });
    if (yes) deleteFinance(entry.id);
  };

  const kindOptions: { value: KindFilter; label: string }[] = [
    { value: 'all', label: t('Tümü') },
    { value: 'income', label: t('Gelir') },
    { value: 'expense', label: t('Gider') },
  ];
  const monthOptions = [{ value: allMonths, label: t('Tüm aylar') }, ...months.map((m) => ({ value: m, label: m }))];
  const editing = dialog?.entry ?? null;

  return (
    <div className="screen-col">
      <ScreenHead
        title={t('Gelir – Gider')}
        sub={`${t('{n} kayıt · Net', { n: listed.length })} ${shown.net.value}`}
        addLabel={t('Kayıt ekle')}
        onAdd={() => setDialog({ entry: null })}
      />
      <div className="fin-cards">
        <TotalCard modifier="income" label={t('Gelir')} total={shown.income} />
        <TotalCard modifier="expense" label={t('Gider')} total={shown.expense} />
        <TotalCard modifier="net" label={t('Net')} total={shown.net} />
      </div>
      <RateBar {...ratesState} />
      <div className="crm-filters">
        <DropdownSelect value={kind} options={kindOptions} onChange={setKind} />
        <DropdownSelect value={month} options={monthOptions} onChange={setMonth} />
      </div>
      <div className="table-scroll">
        {listed.length === 0 ? (
          <div className="notes-empty">{t('Kayıt yok. “Kayıt ekle” ile başla.')}</div>
        ) : (
          <table className="crm fin-table">
            <thead>
              <tr>
                <th className="fit">{t('Tarih')}</th>
                <th className="fit">{t('Tür')}</th>
                <th className="fit">{t('Kategori')}</th>
                <th>{t('Müşteri / Not')}</th>
                <th className="ta-r fit">{t('Tutar')}</th>
                <th className="fit" />
              </tr>
            </thead>
            <tbody>
              {listed.map((entry) => (
                <tr key={entry.id} className="crm-row" onClick={() => setDialog({ entry })}>
                  <td className="mono fit">{formatDate(entry.date) || '—'}</td>
                  <td className="fit">
                    <span className={`fin-tag ${kindOf(entry)}`}>{kindOf(entry) === 'income' ? t('Gelir') : t('Gider')}</span>
                  </td>
                  <td className="fit">{t(entry.category)}</td>
                  <td className="fin-note">{[entry.client, entry.note].filter(Boolean).join(' — ') || '—'}</td>
                  <td className={`ta-r mono fit fin-amount ${kindOf(entry)}`}>{formatEntryAmount(entry)}</td>
                  <td className="ta-r fit" onClick={(e) => e.stopPropagation()}>
                    <RowButton icon="trash" label={t('Sil')} className="row-del" onClick={() => void remove(entry)} />
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
      {dialog && (
        <FinanceEntryDialog
          initial={editing ?? undefined}
          onClose={() => setDialog(null)}
          onAdd={addFinance}
          onUpdate={updateFinance}
          onDelete={
            editing
              ? () => {
                  setDialog(null);
                  void remove(editing);
                }
              : undefined
          }
        />
      )}
    </div>
  );
}

function TotalCard({ modifier, label, total }: { modifier: string; label: string; total: TotalDisplay }) {
  return (
    <div className={`fin-card ${modifier}`}>
      <div className="fc-label">{label}</div>
      <div className="fc-val">{total.value}</div>
      {total.sub && <div className="fc-sub">{total.sub}</div>}
    </div>
  );
}
