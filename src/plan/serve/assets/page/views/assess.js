// Assess: one plan judged at a producer's and a consumer's risk point.
'use strict';

(function (C) {
  C.addView('assess', {
    title: 'Assess',
    endpoint: 'assess',
    fields: [
      { name: 'plan', kind: 'plans', label: 'Plan', wide: true, initial: '132/3', hint: C.forms.PLAN_HINT },
      { name: 'model', kind: 'model', label: 'Model' },
      ...C.designViews.RISK_FIELDS,
    ],
    render: (context) => C.designViews.renderJudged(context, 'The plan at both points'),
  });
})(window.Classroom);
